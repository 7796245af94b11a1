// @vitest-environment jsdom
import { afterEach, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Dialog } from './Dialog';

afterEach(cleanup);

it('closes on a press outside the box or on ×, never on a press inside', () => {
  const onClose = vi.fn();
  render(
    <Dialog title="编辑岗位" onClose={onClose}>
      <input aria-label="岗位名称" />
    </Dialog>,
  );
  const box = screen.getByRole('dialog');
  fireEvent.mouseDown(screen.getByLabelText('岗位名称'));
  fireEvent.mouseDown(box);
  fireEvent.mouseDown(screen.getByText('编辑岗位'));
  expect(onClose).not.toHaveBeenCalled();

  fireEvent.mouseDown(box.parentElement!);
  expect(onClose).toHaveBeenCalledTimes(1);
  fireEvent.click(screen.getByRole('button', { name: '关闭' }));
  expect(onClose).toHaveBeenCalledTimes(2);
});
