// A stand-in for the programming cable and the radio behind it, put on the
// page before its own scripts run: navigator.serial with ports whose far end
// answers the radio's clone protocol as the simulated radio (qx70-radio-sim)
// does. Each port is described by the test: the radio's memory, and faults
// (silent: the radio never answers; ident: other ident bytes). With
// wireTiming, every byte takes the time 9600 8N1 gives it (10 bits) in each
// direction. What the page did is kept on window.fakeSerial for the test.
// eslint-disable-next-line no-unused-vars
function installFakeSerial(config) {
  const kAck = 0x06;
  const kHandshake = [0x02, 0x50, 0x52, 0x4f, 0x47, 0x52, 0x41];
  const byteMs = 10000 / 9600;
  const frameLength = (b) => ({ 0x02: 7, 0x4d: 2, 0x06: 1, 0x52: 4, 0x57: 20, 0x45: 1 })[b] ?? 0;

  // A timer as precise as the wire: the browser holds nested timeouts to 4 ms
  // at least, so the last few milliseconds are waited for on a message channel.
  // (A clock in a worker of its own is no better: its messages come to the
  // page's thread later than this loop does.)
  const channel = new MessageChannel();
  const due = [];
  channel.port1.onmessage = () => {
    const now = performance.now();
    for (let i = 0; i < due.length; ) {
      if (due[i].at <= now) due.splice(i, 1)[0].run();
      else ++i;
    }
    if (due.length) channel.port2.postMessage(0);
  };
  const at = (time, run) => {
    const wait = time - performance.now();
    if (wait > 6) {
      setTimeout(() => at(time, run), wait - 5);
      return;
    }
    due.push({ at: time, run });
    if (due.length === 1) channel.port2.postMessage(0);
  };

  class Radio {
    constructor(setup) {
      this.memory = Uint8Array.from(setup.memory ?? new Array(4096).fill(0xff));
      this.setup = setup;
      this.pending = [];
      this.inSession = false;
      this.wrote = false;
      this.completedWrites = 0;
      this.heard = [];
    }
    receive(bytes) {
      const out = [];
      for (const b of bytes) {
        this.heard.push(b);
        if (this.pending.length === 0 && frameLength(b) === 0) continue;
        this.pending.push(b);
        if (this.pending.length < frameLength(this.pending[0])) continue;
        const frame = this.pending;
        this.pending = [];
        out.push(...this.answer(frame));
      }
      return out;
    }
    answer(frame) {
      const handshake = frame.length === 7 && frame.every((b, i) => b === kHandshake[i]);
      if (this.setup.silent) return [];
      if (!this.inSession && !handshake) return [];
      if (frame[0] === 0x02 && !handshake) return [];
      if (handshake) {
        this.inSession = true;
        this.wrote = false;
        return [kAck];
      }
      const address = ((frame[1] << 8) | frame[2]) & 0xfff;
      switch (frame[0]) {
        case 0x4d: {
          if (frame[1] !== 0x02) return [];
          if (this.setup.ident) return this.setup.ident;
          const ident = [];
          for (let i = 0; i < 8; ++i) ident.push(this.memory[0xe00 + 7 - i]);
          return ident;
        }
        case kAck:
          return [kAck];
        case 0x52:
          if (frame[3] !== 0x10) return [];
          return [0x57, frame[1], frame[2], 0x10, ...Array.from({ length: 16 }, (_, i) => this.memory[(address + i) & 0xfff])];
        case 0x57:
          if (frame[3] !== 0x10) return [];
          for (let i = 0; i < 16; ++i) this.memory[(address + i) & 0xfff] = frame[4 + i];
          this.wrote = true;
          return [kAck];
        case 0x45:
          this.inSession = false;
          if (this.wrote) this.completedWrites += 1;
          this.wrote = false;
          return [];
        default:
          return [];
      }
    }
  }

  class FakePort {
    constructor(setup, index) {
      this.radio = new Radio(setup);
      this.index = index;
      this.setup = setup;
      this.readable = null;
      this.writable = null;
      this.opened = 0;
      this.closed = 0;
      this.options = null;
      this.upFree = 0; // when the line to the radio is free again
      this.downFree = 0; // and the line from it
      // Where a wire-timed clone's time went beyond the wire's, in ms: how
      // late the page's thread took each reply from the line, how long the
      // page took from a reply to its next frame, and when the first frame
      // came and the last reply went (the page's clock).
      this.timing = { replies: 0, late: 0, turnaround: 0, delivered: 0, first: 0, last: 0 };
    }
    getInfo() {
      return { usbVendorId: 0x0403, usbProductId: 0x6001 };
    }
    async open(options) {
      if (this.readable) throw new DOMException('The port is already open.', 'InvalidStateError');
      if (options?.baudRate !== 9600) throw new DOMException('wrong baud rate', 'InvalidStateError');
      this.options = options;
      this.opened += 1;
      let controller;
      this.readable = new ReadableStream({ start: (c) => (controller = c) });
      this.controller = controller;
      const port = this;
      this.writable = new WritableStream({
        write(chunk) {
          port.fromHost(Array.from(chunk));
        },
      });
    }
    // Bytes leave the host at wire speed, the radio answers a frame once it
    // has heard all of it, and its answer takes the wire's time back.
    fromHost(bytes) {
      if (!this.setup.wireTiming) {
        const reply = this.radio.receive(bytes);
        if (reply.length) setTimeout(() => this.toHost(reply), 0);
        return;
      }
      // The frame is on the wire from when the page wrote it (or the line
      // was free); the radio hears it whole at `heard` and answers at once,
      // so its reply is timed from there, however late the page's thread
      // was to run the radio.
      const written = performance.now();
      if (!this.timing.first) this.timing.first = written;
      if (this.timing.delivered) this.timing.turnaround += written - this.timing.delivered;
      this.timing.delivered = 0;
      const start = Math.max(written, this.upFree);
      const heard = start + bytes.length * byteMs;
      this.upFree = heard;
      at(heard, () => {
        const reply = this.radio.receive(bytes);
        if (!reply.length) return;
        this.downFree = Math.max(heard, this.downFree) + reply.length * byteMs;
        const deliverAt = this.downFree;
        at(deliverAt, () => {
          this.toHost(reply);
          this.timing.delivered = performance.now();
          this.timing.last = this.timing.delivered;
          this.timing.late += this.timing.delivered - deliverAt;
          this.timing.replies += 1;
        });
      });
    }
    toHost(bytes) {
      try {
        this.controller?.enqueue(Uint8Array.from(bytes));
      } catch {
        // the page closed the port meanwhile
      }
    }
    async close() {
      if (!this.readable) throw new DOMException('The port is already closed.', 'InvalidStateError');
      if (this.readable.locked || this.writable.locked) throw new DOMException('locked', 'InvalidStateError');
      this.readable = null;
      this.writable = null;
      this.closed += 1;
    }
  }

  if (config.noSerial) {
    Object.defineProperty(Navigator.prototype, 'serial', { get: () => undefined, configurable: true });
    return;
  }
  const ports = (config.ports ?? []).map((setup, i) => new FakePort(setup, i));
  const granted = [];
  const state = { ports, requests: 0 };
  const serial = {
    async requestPort() {
      state.requests += 1;
      const next = ports.find((p) => !granted.includes(p));
      if (!next) throw new DOMException('No port selected by the user.', 'NotFoundError');
      granted.push(next);
      return next;
    },
    async getPorts() {
      return granted.slice();
    },
    addEventListener() {},
    removeEventListener() {},
  };
  Object.defineProperty(Navigator.prototype, 'serial', { get: () => serial, configurable: true });
  window.fakeSerial = state;
}
