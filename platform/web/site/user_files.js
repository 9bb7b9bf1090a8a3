// The player's own files (modules, pictures, kr2.cfg) in the browser's IndexedDB, kept
// across visits; the game's data folder is the default data with these laid over it. At
// the start only the names are read, and the contents of kr2.cfg and of the files it
// names, which are the only ones the game opens; the others are listed until chosen.
const krStore = (() => {
  const open = () => new Promise((resolve, reject) => {
    if (typeof indexedDB === "undefined") throw new DOMException("no IndexedDB", "NotSupportedError");
    const request = indexedDB.open("kivirivi", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("files");
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new DOMException("blocked by another tab", "InvalidStateError"));
  });
  // One transaction on the file store; resolves with the request's result once it is on
  // disk. A full store aborts the transaction rather than failing the request.
  const run = async (mode, action) => {
    const db = await open();
    return new Promise((resolve, reject) => {
      const fail = (error) => { db.close(); reject(error || new DOMException("aborted", "AbortError")); };
      let request;
      try {
        const transaction = db.transaction("files", mode);
        transaction.oncomplete = () => { db.close(); resolve(request.result); };
        transaction.onerror = () => fail(transaction.error);
        transaction.onabort = () => fail(transaction.error);
        request = action(transaction.objectStore("files"));
      } catch (error) {
        fail(error);
      }
    });
  };
  return {
    names: () => run("readonly", (store) => store.getAllKeys()),
    get: (name) => run("readonly", (store) => store.get(name)),
    put: (name, bytes) => run("readwrite", (store) => store.put(bytes, name)),
    remove: (name) => run("readwrite", (store) => store.delete(name)),
    clear: () => run("readwrite", (store) => store.clear()),
  };
})();

// What the page says when the store fails.
function krStorageProblem(error) {
  return error && error.name === "QuotaExceededError"
    ? krText("storageFull")
    : krText("storageUnavailable", error ? error.name : "unknown");
}

// The stored files over the data folder, before the game starts. Returns the stored names.
async function krLayOverStoredFiles(storedNames) {
  const data = (name) => "/data/" + name;
  if (storedNames.includes("kr2.cfg")) FS.writeFile(data("kr2.cfg"), await krStore.get("kr2.cfg"));
  // The game finds names regardless of letter case.
  const named = new Set(Module.krTextCall("kr_settings_read").split("\n").slice(1, 9)
    .map((name) => name.toUpperCase()));
  for (const name of storedNames) {
    if (name === "kr2.cfg") continue;
    // An empty stand-in keeps a file the game does not open listed and choosable.
    FS.writeFile(data(name), named.has(name.toUpperCase()) ? await krStore.get(name) : new Uint8Array(0));
  }
}
