/** One line below the top bar: a failure (with the data reload as its action) or a success. */
export interface ToastMessage {
  text: string;
  tone: 'failure' | 'success';
}
