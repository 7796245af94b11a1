// The PDF reader reads its text with `for await` over a ReadableStream. The desktop host's WebKit
// (like Safari) has streams but cannot iterate them that way, and the reader's compatibility build
// does not add it: without this, every text extraction in the window fails with "undefined is not
// a function". It can go once the host's engine iterates streams itself.

interface IterableStreamPrototype {
  values?: (options?: { preventCancel?: boolean }) => AsyncIterableIterator<unknown>;
  [Symbol.asyncIterator]?: unknown;
}

/** Adds async iteration to ReadableStream where the engine lacks it; a no-op elsewhere. */
export function ensureStreamIteration(): void {
  if (typeof ReadableStream === 'undefined') return;
  const proto = ReadableStream.prototype as unknown as IterableStreamPrototype;
  if (typeof proto[Symbol.asyncIterator] === 'function') return;
  proto.values = function values(this: ReadableStream<unknown>, { preventCancel = false } = {}) {
    const reader = this.getReader();
    const iterator: AsyncIterableIterator<unknown> = {
      async next() {
        const { done, value } = await reader.read();
        if (done) reader.releaseLock();
        return done ? { done: true, value: undefined } : { done: false, value };
      },
      // An early `break` ends the stream unless the caller keeps it.
      async return(value?: unknown) {
        if (!preventCancel) await reader.cancel(value);
        reader.releaseLock();
        return { done: true, value };
      },
      [Symbol.asyncIterator]() {
        return iterator;
      },
    };
    return iterator;
  };
  proto[Symbol.asyncIterator] = proto.values;
}
