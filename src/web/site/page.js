// The page around the program: the frame's scale, the one tab that runs it, the history's
// folder in IndexedDB, then the program (quintara.js) with ?clock=S as --clock S.
"use strict";
(function () {
  const canvas = document.getElementById("quintara");
  const message = document.getElementById("quintara-message");
  const setState = (state) => { document.body.dataset.quintara = state; };
  const fail = (reason) => { message.textContent = reason; setState("failed"); };

  // The largest whole scale that leaves a twentieth of the window free, as the desktop does.
  function fitFrame() {
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth * 0.95 / 640,
                                                  window.innerHeight * 0.95 / 480)));
    canvas.style.width = 640 * scale + "px";
    canvas.style.height = 480 * scale + "px";
  }
  fitFrame();
  window.addEventListener("resize", fitFrame);
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("mousedown", () => canvas.focus());
  document.getElementById("quintara-restart").addEventListener("click", () => location.reload());

  const args = [];
  const clock = new URLSearchParams(location.search).get("clock");
  if (clock !== null) args.push("--clock", clock);

  // The history's folder lives in IndexedDB: read in before the program starts, written back
  // after every change (Module.quintaraKeep, called by the program).
  const dataFolder = "/home/web_user/.local/share/quintara";
  const store = (state) => { document.body.dataset.quintaraStore = state; };
  let keeping = false, again = false;
  function keep() {
    if (keeping) { again = true; return; }
    keeping = true;
    store("writing");
    Module.FS.syncfs(false, (error) => {
      keeping = false;
      if (error) {
        store("failed");
        message.textContent = "The draws could not be kept in this browser's storage: " + error;
      } else if (!again) {
        store("kept");
      }
      if (again) { again = false; keep(); }
    });
  }

  window.Module = {
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    quintaraKeep: keep,
    preRun: [() => {
      Module.FS.mkdirTree(dataFolder);
      Module.FS.mount(Module.IDBFS, {}, dataFolder);
      Module.addRunDependency("history");
      Module.FS.syncfs(true, (error) => {
        if (error) {
          fail("The draws cannot be read from this browser's storage: " + error);
          return;
        }
        store("kept");
        Module.removeRunDependency("history");
      });
    }],
    onRuntimeInitialized: () => {
      Module.callMain(args);
      if (document.body.dataset.quintara === "ready") canvas.focus();
    },
  };

  function startProgram() {
    const script = document.createElement("script");
    script.src = "quintara.js";
    script.onerror = () => fail("quintara.js could not be loaded.");
    document.body.appendChild(script);
  }

  // One tab runs the program: the lock is held until the tab closes or crashes.
  if (!window.indexedDB) {
    fail("This browser keeps no IndexedDB for the page, where the draws are kept.");
  } else if (!navigator.locks) {
    startProgram();
  } else {
    navigator.locks.request("quintara", { ifAvailable: true }, (lock) => {
      if (!lock) {
        message.textContent = "Quintara is open in another tab of this browser.";
        setState("elsewhere");
        return;
      }
      startProgram();
      return new Promise(() => {});
    });
  }
})();
