// @vitest-environment jsdom
import { afterEach, expect, it, vi } from 'vitest';
import { useState } from 'react';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Dialog } from './Dialog';
import { DialogNoticeContext } from './dialogLayers';

afterEach(cleanup);

it('closes on a press outside the box, on × and on Escape, never on a press inside', () => {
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
  fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
  expect(onClose).toHaveBeenCalledTimes(3);
});

it('is named by its title, takes focus on open and gives it back to the opener on close', async () => {
  function Opener() {
    const [open, setOpen] = useState(false);
    return (
      <>
        <button type="button" onClick={() => setOpen(true)}>
          新建岗位
        </button>
        {open && (
          <Dialog title="新建目标岗位" onClose={() => setOpen(false)}>
            <p>内容</p>
          </Dialog>
        )}
      </>
    );
  }
  render(<Opener />);
  const opener = screen.getByRole('button', { name: '新建岗位' });
  opener.focus();
  fireEvent.click(opener);
  const dialog = screen.getByRole('dialog', { name: '新建目标岗位' });
  await waitFor(() => expect(dialog.contains(document.activeElement)).toBe(true));

  fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
  expect(screen.queryByRole('dialog')).toBeNull();
  await waitFor(() => expect(document.activeElement).toBe(opener));
});

it('draws the shell message inside the topmost dialog only', () => {
  render(
    <DialogNoticeContext.Provider value={<p role="alert">保存失败</p>}>
      <Dialog title="外层" onClose={() => undefined}>
        <p>外层内容</p>
      </Dialog>
      <Dialog title="内层" onClose={() => undefined}>
        <p>内层内容</p>
      </Dialog>
    </DialogNoticeContext.Provider>,
  );
  const alerts = screen.getAllByRole('alert');
  expect(alerts).toHaveLength(1);
  expect(screen.getByRole('dialog', { name: '内层' }).contains(alerts[0]!)).toBe(true);
});
