// The worker's side of the page: each question, once the opponent has started, answered
// with the chosen cell (y * columns + x, or -1).
let krQuestions = [];
let krReady = false;

function krAnswer({ cells, numbers }) {
  const cellsAt = Module._malloc(cells.length);
  const numbersAt = Module._malloc(numbers.length * 4);
  HEAPU8.set(cells, cellsAt);
  HEAP32.set(numbers, numbersAt >> 2);
  try {
    postMessage(Module._kr_choose_move(cellsAt, cells.length, numbersAt, numbers.length));
  } finally {
    Module._free(cellsAt);
    Module._free(numbersAt);
  }
}

Module.onRuntimeInitialized = () => {
  krReady = true;
  krQuestions.forEach(krAnswer);
  krQuestions = [];
};

onmessage = (message) => {
  if (krReady) krAnswer(message.data);
  else krQuestions.push(message.data);
};
