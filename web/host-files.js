// Node tools of the browser build see the host's files under /host.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/host');
  FS.mount(NODEFS, {root: '/'}, '/host');
});
