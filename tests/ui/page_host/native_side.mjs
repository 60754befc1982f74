// The native side of the page host: tovima_page_host.exe under Wine (scripts/wine-run),
// speaking JSON lines over its standard input and output (tests/page_host/page_host_lines.h).
import { spawn } from 'node:child_process';
import { EventEmitter } from 'node:events';
import { createInterface } from 'node:readline';

export class NativeSide extends EventEmitter {
  // `command` and `args` start the program; every line it writes is emitted as 'line' with
  // its parsed object, standard error as 'stderr' text, the end as 'exit' with the code.
  constructor(command, args, { env = process.env } = {}) {
    super();
    this.stderr = '';
    this.exited = new Promise((resolve) => {
      this.child = spawn(command, args, { env, stdio: ['pipe', 'pipe', 'pipe'] });
      this.child.on('exit', (code, signal) => {
        this.exitCode = code ?? signal;
        this.emit('exit', this.exitCode);
        resolve(this.exitCode);
      });
      this.child.on('error', (error) => {
        this.stderr += `${error.message}\n`;
        this.exitCode = -1;
        this.emit('exit', -1);
        resolve(-1);
      });
    });
    this.child.stderr.setEncoding('utf8');
    this.child.stderr.on('data', (text) => {
      this.stderr += text;
      this.emit('stderr', text);
    });
    createInterface({ input: this.child.stdout }).on('line', (line) => {
      let message;
      try {
        message = JSON.parse(line);
      } catch {
        // Anything else on standard output (Wine's own remarks) is not ours to read.
        this.emit('stray', line);
        return;
      }
      this.emit('line', message);
    });
  }

  send(message) {
    if (this.exitCode !== undefined || this.child.stdin.destroyed) return;
    this.child.stdin.write(`${JSON.stringify(message)}\n`);
  }

  // Closes standard input, which ends the program's loop; resolves with its exit code.
  async stop() {
    if (this.exitCode === undefined) this.child.stdin.end();
    return this.exited;
  }
}
