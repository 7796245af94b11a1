import { afterEach, describe, expect, it } from 'vitest';
import { ensureStreamIteration } from './streamIteration';

const proto = ReadableStream.prototype as unknown as Record<PropertyKey, unknown>;
const native = { iterator: proto[Symbol.asyncIterator], values: proto.values };

const streamOf = (chunks: number[]) => {
  let cancelled = false;
  const stream = new ReadableStream<number>({
    start(controller) {
      chunks.forEach((c) => controller.enqueue(c));
      controller.close();
    },
    cancel() {
      cancelled = true;
    },
  });
  return { stream, cancelled: () => cancelled };
};

describe('stream iteration where the engine lacks it', () => {
  afterEach(() => {
    proto[Symbol.asyncIterator] = native.iterator;
    proto.values = native.values;
  });

  it('reads every chunk, and an early break cancels the stream and frees it', async () => {
    // As in the host's WebKit: streams without async iteration.
    delete proto[Symbol.asyncIterator];
    delete proto.values;
    ensureStreamIteration();
    expect(proto[Symbol.asyncIterator]).not.toBe(native.iterator);

    const all: number[] = [];
    for await (const chunk of streamOf([1, 2, 3]).stream as unknown as AsyncIterable<number>) all.push(chunk);
    expect(all).toEqual([1, 2, 3]);

    const early = streamOf([1, 2, 3]);
    for await (const chunk of early.stream as unknown as AsyncIterable<number>) if (chunk === 1) break;
    expect(early.cancelled()).toBe(true);
    expect(early.stream.locked).toBe(false);
  });

  it('leaves an engine that iterates streams alone', () => {
    ensureStreamIteration();
    expect(proto[Symbol.asyncIterator]).toBe(native.iterator);
  });
});
