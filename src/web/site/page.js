// The page around the program: the frame's scale, the one tab that runs it, the history's
// folder in IndexedDB, then the program (quintara.js) with ?clock=S as --clock S, and the
// rehearsal of its screens.
"use strict";
(function () {
  const canvas = document.getElementById("quintara");
  const message = document.getElementById("quintara-message");
  const setState = (state) => { document.body.dataset.quintara = state; };
  const fail = (reason) => { message.textContent = reason; setState("failed"); };
  const reasonOf = (error) => String(error.message || error);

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
  let keeping = false, again = false, waiting = [];
  // Writes the folder back; `then(error)` runs once it and every write asked for meanwhile are
  // done (error null when they were). When the write fails, the folder in memory is first read
  // back from the storage, so that the page holds no draw the storage has not kept.
  function keep(then) {
    if (then) waiting.push(then);
    if (keeping) { again = true; return; }
    keeping = true;
    store("writing");
    const finish = (error) => {
      keeping = false;
      again = false;
      store(error ? "failed" : "kept");
      if (error) message.textContent = "The draws could not be kept in this browser's storage: " + error;
      const done = waiting;
      waiting = [];
      done.forEach((f) => f(error));
    };
    Module.FS.syncfs(false, (error) => {
      if (!error && again) { keeping = false; again = false; keep(); return; }
      if (!error) return finish(null);
      Module.FS.syncfs(true, (back) => finish(back
        ? new Error(reasonOf(error) + "; reading the storage back failed too: " + reasonOf(back) +
                    "; open the page again")
        : error));
    });
  }

  // The controls below the frame, while this tab runs the program. An import or a restore is
  // written back, then the program starts again on the new history, the words kept for it.
  const controls = document.getElementById("quintara-controls");
  const historyFile = dataFolder + "/history.sqlite3";
  const said = sessionStorage.getItem("quintara-message");
  sessionStorage.removeItem("quintara-message");
  new MutationObserver(() => {
    controls.hidden = document.body.dataset.quintara !== "ready";
    if (said !== null && document.body.dataset.quintara === "ready" && !message.textContent)
      message.textContent = said;
  }).observe(document.body, { attributes: true, attributeFilter: ["data-quintara"] });
  controls.hidden = true;

  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  async function transfer(call, file, scratch) {
    if (document.body.dataset.quintara !== "ready") return;
    Module.FS.writeFile(scratch, new Uint8Array(await file.arrayBuffer()));
    const answer = Module.ccall(call, "string", ["string", "string"], [scratch, file.name]);
    Module.FS.unlink(scratch);
    message.textContent = answer.slice(1);
    if (answer[0] !== "+") return;
    // A new start on what the storage holds: the new history, or, when it was not kept, the old.
    keep((error) => {
      sessionStorage.setItem("quintara-message", error
        ? "Nothing was changed: the draws could not be kept in this browser's storage: " +
          reasonOf(error)
        : answer.slice(1));
      location.reload();
    });
  }
  const importCsv = (file) => transfer("quintara_import", file, "/tmp/quintara-import.csv");
  document.getElementById("quintara-import").addEventListener("change", (e) => {
    if (e.target.files.length) importCsv(e.target.files[0]);
    e.target.value = "";
  });
  document.getElementById("quintara-restore").addEventListener("change", (e) => {
    if (e.target.files.length)
      transfer("quintara_restore", e.target.files[0], "/tmp/quintara-restore.sqlite3");
    e.target.value = "";
  });
  document.addEventListener("dragover", (e) => e.preventDefault());
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    if (e.dataTransfer.files.length) importCsv(e.dataTransfer.files[0]);
  });
  document.getElementById("quintara-export").addEventListener("click", () => {
    if (document.body.dataset.quintara !== "ready") return;
    download("quintara-draws.csv", Module.ccall("quintara_export", "string", [], []), "text/csv");
  });
  document.getElementById("quintara-download").addEventListener("click", () => {
    if (document.body.dataset.quintara !== "ready") return;
    if (!Module.FS.analyzePath(historyFile).exists) {
      message.textContent = "There is no history file yet: the built-in draws are shown " +
                            "until the first save or import.";
      return;
    }
    download("history.sqlite3", Module.FS.readFile(historyFile), "application/vnd.sqlite3");
  });

  // quintara.wasm compiled once for both instances of the program: the page's, and the
  // rehearsal's (below).
  let compiled = null;
  function instantiate(owner) {
    return (imports, receive) => {
      // A server that does not say application/wasm: compiled from the bytes.
      compiled ??= fetch("quintara.wasm").then((response) => WebAssembly.compileStreaming(response))
        .catch((error) => {
          if (!(error instanceof TypeError)) throw error;
          return fetch("quintara.wasm").then((response) => response.arrayBuffer())
            .then((bytes) => WebAssembly.compile(bytes));
        });
      compiled.then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => receive(instance, module)))
        .catch((error) => owner.onAbort(String(error)));
      return {};
    };
  }

  // A second instance runs every screen once, headless, on the built-in draws, while the user
  // has not opened them yet: the browser compiles a function on its first call, for every
  // instance of the module, so that the user's first visit of a screen finds its code compiled.
  // One screen at a time, when the page is idle; nothing of it is shown or kept.
  const idle = window.requestIdleCallback || ((f) => setTimeout(f, 0));
  // For the page's benchmark: how long each piece of work done when idle held the page.
  window.quintaraIdleMs = [];
  const timed = (work) => {
    const start = performance.now();
    const result = work();
    window.quintaraIdleMs.push(performance.now() - start);
    return result;
  };
  function rehearse() {
    const rehearsal = {
      noInitialRun: true,
      print: () => {},
      printErr: (text) => console.error("rehearsal: " + text),
      onAbort: () => { document.body.dataset.quintaraRehearsal = "stopped"; },
      onRuntimeInitialized: () => {
        const step = () => {
          if (document.body.dataset.quintara !== "ready") return;
          if (timed(() => rehearsal.ccall("quintara_rehearse", "number", [], []))) idle(step);
          else document.body.dataset.quintaraRehearsal = "done";
        };
        idle(step);
      },
    };
    rehearsal.instantiateWasm = instantiate(rehearsal);
    Quintara(rehearsal);
  }

  window.Module = {
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // The program's downloads (its history file, Ctrl+S's picture) go the controls' way.
    quintaraDownload: download,
    // The program asks after a save; the frame that shows it waits for the answer.
    quintaraKeep: () => keep((error) =>
      Module.ccall("quintara_kept", null, ["string"], [error ? reasonOf(error) : ""])),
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
      if (document.body.dataset.quintara !== "ready") return;
      canvas.focus();
      // When idle: the memory not used yet written once (web/PageMemory.h), then the rehearsal.
      idle(() => {
        if (document.body.dataset.quintara !== "ready") return;
        timed(() => Module.ccall("quintara_touch_memory", null, [], []));
        rehearse();
      });
    },
  };

  Module.instantiateWasm = instantiate(Module);

  // A browser whose WebAssembly lacks what the program is built with (128-bit vectors, bulk
  // memory), a program file that did not arrive whole, or a program that stopped: the page says so.
  Module.onAbort = (what) => fail((document.body.dataset.quintara === "starting"
    ? "This browser cannot run Quintara: " : "Quintara stopped: ") + what);

  function startProgram() {
    const script = document.createElement("script");
    script.src = "quintara.js";
    script.onerror = () => fail("quintara.js could not be loaded.");
    script.onload = () => Quintara(Module);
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
