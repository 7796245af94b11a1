import { describe, expect, it } from 'vitest';
import { hasMembers, isRecord, numberOf, scalarText, stringOf, textOnly, textOrJson, textOrNumber } from './payload';

const circular: Record<string, unknown> = {};
circular.self = circular;

describe('reading one member of a payload', () => {
  // value, textOnly, textOrNumber, scalarText, stringOf, textOrJson
  it.each<[unknown, string, string, string, string, string]>([
    ['文本', '文本', '文本', '文本', '文本', '文本'],
    [undefined, '', '', '', '', ''],
    [null, '', '', '', '', ''],
    [12, '', '12', '12', '12', '12'],
    [Number.NaN, '', '', 'NaN', 'NaN', 'NaN'],
    [true, '', '', 'true', 'true', 'true'],
    [['a', 1], '', '', '', 'a,1', '["a",1]'],
    [{ a: 1 }, '', '', '', '[object Object]', '{"a":1}'],
    [circular, '', '', '', '[object Object]', ''],
  ])('%j as text', (value, only, orNumber, scalar, string, orJson) => {
    expect([textOnly(value), textOrNumber(value), scalarText(value), stringOf(value), textOrJson(value)]).toEqual([
      only,
      orNumber,
      scalar,
      string,
      orJson,
    ]);
  });

  it.each<[unknown, number]>([
    [7, 7],
    ['7.5', 7.5],
    [' 3 ', 3],
    ['', 0],
    ['  ', 0],
    ['七', 0],
    [Number.POSITIVE_INFINITY, 0],
    [null, 0],
    [true, 0],
  ])('%j as a number is %d', (value, expected) => {
    expect(numberOf(value)).toBe(expected);
  });

  // value, isRecord, hasMembers
  it.each<[unknown, boolean, boolean]>([
    [{}, true, true],
    [[], false, true],
    [null, false, false],
    ['{}', false, false],
  ])('%j is a record: %s, has members: %s', (value, record, members) => {
    expect([isRecord(value), hasMembers(value)]).toEqual([record, members]);
  });
});
