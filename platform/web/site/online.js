// Online play in the page: a link such as index.html?join=CODE&server=wss://host:port joins
// a match, and the game's connection is the browser's WebSocket, one protocol line a message.
(() => {
  const params = new URLSearchParams(location.search);
  const code = params.get("join"), server = params.get("server");
  if (code && server) Module.arguments = ["--join", code + "@" + server];

  const maxMessage = 512;  // the protocol's limit; a longer message is no server's
  const link = { socket: null, outbox: [], lines: [], ended: "" };
  const end = (reason) => {
    if (!link.ended) link.ended = reason;
    if (Module._kr_wake) Module._kr_wake();
    if (link.socket && link.socket.readyState < WebSocket.CLOSING) link.socket.close();
  };
  Module.krOnline = {
    open(url) {
      try {
        link.socket = new WebSocket(url);
      } catch (error) {
        return end("cannot connect to the server: " + error.message);
      }
      link.socket.onopen = () => {
        for (const line of link.outbox) link.socket.send(line);
        link.outbox = [];
      };
      link.socket.onmessage = (event) => {
        if (typeof event.data !== "string" || event.data.length > maxMessage)
          return end("the server sent a message the game does not take");
        link.lines.push(event.data);
        Module._kr_wake();  // the game may be sleeping over several retraces
      };
      link.socket.onerror = () => end("cannot connect to the server, or the connection was lost");
      link.socket.onclose = (event) => end(event.reason || "closed (" + event.code + ")");
    },
    send(line) {
      if (link.ended || !link.socket) return;
      if (link.socket.readyState === WebSocket.OPEN) link.socket.send(line);
      else if (link.socket.readyState === WebSocket.CONNECTING) link.outbox.push(line);
    },
    // The next line, "" when none waits.
    next() { return link.lines.length ? link.lines.shift() : ""; },
    ended() { return link.lines.length ? "" : link.ended; },
    close() { end("closed by this side"); },
  };
})();
