// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Result } from '../../../core/result';
import { JobForm } from './JobForm';

let finishSave: (result: Result<unknown>) => void = () => {};
vi.mock('./jobsService', () => ({
  createJob: () => new Promise((resolve) => (finishSave = resolve)),
  updateJob: vi.fn(),
  recognizeJd: vi.fn(),
}));
const shown: string[] = [];
vi.mock('../../../core/host/bridge', () => ({ showMessage: async (text: string) => void shown.push(text) }));

afterEach(cleanup);

describe('job form during a save', () => {
  it('cannot be closed until the save has ended, so a failure finds the typing still there', async () => {
    const onClose = vi.fn();
    render(<JobForm job={null} onClose={onClose} reload={async () => {}} />);
    fireEvent.change(screen.getByPlaceholderText('例如：高级产品经理'), { target: { value: '产品经理' } });
    fireEvent.change(screen.getByPlaceholderText(/^粘贴岗位职责/), { target: { value: '负责产品规划' } });
    fireEvent.click(screen.getByRole('button', { name: '保存岗位' }));

    const cancel = screen.getByRole('button', { name: '取消' }) as HTMLButtonElement;
    expect(cancel.disabled).toBe(true);
    fireEvent.click(cancel);
    fireEvent.click(screen.getByRole('button', { name: '关闭' }));
    expect(onClose).not.toHaveBeenCalled();

    finishSave({ ok: false, error: '保存失败：网络错误' });
    await vi.waitFor(() => expect(shown).toEqual(['保存失败：网络错误']));
    expect((screen.getByPlaceholderText('例如：高级产品经理') as HTMLInputElement).value).toBe('产品经理');
    await vi.waitFor(() =>
      expect((screen.getByRole('button', { name: '取消' }) as HTMLButtonElement).disabled).toBe(false),
    );
    fireEvent.click(screen.getByRole('button', { name: '取消' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
