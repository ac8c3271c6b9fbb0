// The node unit tests' fixtures (the fuzz corpus) from the project's tests folder on disk; the
// tests' own files stay in memory.
Module["preRun"] = (Module["preRun"] || []).concat(function () {
  var folder = process.env.QUINTARA_TESTS_DIR;
  if (!folder) return;
  FS.mkdirTree(folder);
  FS.mount(NODEFS, { root: folder }, folder);
});
