// The player's own files (modules, pictures, kr2.cfg) in the browser's IndexedDB, kept
// across visits; the game's data folder is the default data with these laid over it.
const krStore = (() => {
  const open = () => new Promise((resolve, reject) => {
    const request = indexedDB.open("kivirivi", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("files");
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  // One transaction on the file store; resolves with the request's result.
  const run = async (mode, action) => {
    const db = await open();
    return new Promise((resolve, reject) => {
      const transaction = db.transaction("files", mode);
      const request = action(transaction.objectStore("files"));
      transaction.oncomplete = () => { db.close(); resolve(request.result); };
      transaction.onerror = () => { db.close(); reject(transaction.error); };
    });
  };
  return {
    async all() {
      const names = await run("readonly", (store) => store.getAllKeys());
      const contents = await run("readonly", (store) => store.getAll());
      const files = {};
      names.forEach((name, i) => { files[name] = contents[i]; });
      return files;
    },
    put: (name, bytes) => run("readwrite", (store) => store.put(bytes, name)),
    clear: () => run("readwrite", (store) => store.clear()),
  };
})();
