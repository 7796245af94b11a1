// Server-sent events read from a body that arrives in pieces: a piece may end anywhere, even
// inside a line.

/** One event: its name (`message` when it has none) and its data lines joined by newlines. */
export interface ServerEvent {
  name: string;
  data: string;
}

export class ServerEventReader {
  private pending = '';
  private name = '';
  private data: string[] = [];

  /** Takes the next text of the body; gives the events it completed. */
  feed(text: string): ServerEvent[] {
    this.pending += text;
    const events: ServerEvent[] = [];
    let newline = this.pending.search(/\r?\n/);
    while (newline >= 0) {
      const line = this.pending.slice(0, newline);
      this.pending = this.pending.slice(this.pending[newline] === '\r' ? newline + 2 : newline + 1);
      const event = this.readLine(line);
      if (event) events.push(event);
      newline = this.pending.search(/\r?\n/);
    }
    return events;
  }

  private readLine(line: string): ServerEvent | null {
    if (line === '') {
      // A blank line ends an event; one without data is nothing.
      const event = this.data.length > 0 ? { name: this.name || 'message', data: this.data.join('\n') } : null;
      this.name = '';
      this.data = [];
      return event;
    }
    if (line.startsWith(':')) return null;
    const colon = line.indexOf(':');
    const field = colon < 0 ? line : line.slice(0, colon);
    let value = colon < 0 ? '' : line.slice(colon + 1);
    if (value.startsWith(' ')) value = value.slice(1);
    if (field === 'event') this.name = value;
    else if (field === 'data') this.data.push(value);
    return null;
  }
}
