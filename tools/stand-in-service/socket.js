// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const http = require('http');
const { Server } = require('socket.io');
const losslessParser = require('./losslessparser');

function tokenOf(handshake) {
    const raw = handshake.auth?.token ?? handshake.query?.token ?? '';
    return String(raw).replace(/^Bearer\s+/i, '');
}

function roomOf(handshake) {
    const raw = handshake.auth?.room ?? handshake.query?.room ?? '';
    return raw === '' || raw === null || raw === undefined ? '' : String(raw);
}

function accountRoom(phone) {
    return `account:${phone}`;
}

// The change announcer: a Socket.IO server that only lets in known login
// tokens and puts each client in its account's room ("account:<phone>") and
// in the room it names.
class SocketService {
    // `ping` {interval, timeout} in ms: the heartbeat of new connections.
    constructor(state, ping = {}) {
        this.state = state;
        this.events = [];
        this.port = 0;
        this.restartTimer = null;
        this.launchPing = { interval: ping.interval ?? 25000, timeout: ping.timeout ?? 20000 };
        this.httpServer = http.createServer((req, res) => {
            res.writeHead(404);
            res.end();
        });
        this.io = new Server(this.httpServer, {
            serveClient: false,
            cors: { origin: '*' },
            parser: losslessParser,
            pingInterval: this.launchPing.interval,
            pingTimeout: this.launchPing.timeout,
        });
        this.io.use((socket, next) => {
            if (this.state.isLoginToken(tokenOf(socket.handshake))) next();
            else next(new Error('unauthorized'));
        });
        this.io.on('connection', (socket) => this.onConnection(socket));
    }

    onConnection(socket) {
        const room = roomOf(socket.handshake);
        if (room) socket.join(room);
        socket.data.room = room;
        socket.data.token = tokenOf(socket.handshake);
        socket.data.account = this.state.accountOfToken(socket.data.token);
        if (socket.data.account) socket.join(accountRoom(socket.data.account));
        socket.data.pongs = 0;
        socket.conn.on('packet', (packet) => {
            if (packet.type === 'pong') socket.data.pongs += 1;
        });
        socket.onAny((event, ...args) => {
            const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
            this.events.push({ socketId: socket.id, room, event, args, at: new Date().toISOString() });
            if (ack) ack({ code: 200, message: 'Received' });
        });
    }

    reset() {
        this.events = [];
        this.setPing(this.launchPing);
    }

    async clients() {
        const sockets = await this.io.fetchSockets();
        return sockets.map((s) => ({
            id: s.id, room: s.data.room, token: s.data.token, account: s.data.account, rooms: [...s.rooms],
            pongs: s.data.pongs, query: s.handshake.query,
        }));
    }

    // The heartbeat of connections made from now on.
    setPing({ interval, timeout }) {
        if (interval !== undefined) this.io.engine.opts.pingInterval = interval;
        if (timeout !== undefined) this.io.engine.opts.pingTimeout = timeout;
        return { interval: this.io.engine.opts.pingInterval, timeout: this.io.engine.opts.pingTimeout };
    }

    // The server ends every connection (each client hears a server disconnect).
    async drop() {
        const reached = (await this.io.fetchSockets()).length;
        this.io.disconnectSockets(true);
        return reached;
    }

    // Every connection is cut and the port refuses new ones for `downMs`;
    // then it listens again on the same port. State is kept.
    async restart(downMs) {
        const reached = (await this.io.fetchSockets()).length;
        clearTimeout(this.restartTimer);
        for (const client of Object.values(this.io.engine.clients)) client.close();
        if (this.httpServer.listening) this.httpServer.close();
        this.httpServer.closeAllConnections?.();
        const reopen = () => {
            this.restartTimer = null;
            this.httpServer.listen(this.port, '127.0.0.1');
        };
        if (downMs > 0) this.restartTimer = setTimeout(reopen, downMs);
        else reopen(); // listening before the answer goes out
        return reached;
    }

    // Emits to a room (or everyone); yields how many clients it reached.
    async emit(event, data, room) {
        const target = room ? this.io.in(room) : this.io;
        const reached = (await target.fetchSockets()).length;
        (room ? this.io.to(room) : this.io).emit(event, data);
        return reached;
    }

    // Emits asking each client for an acknowledgement; yields the replies
    // that came within `timeoutMs` (each client's reply arguments).
    async ask(event, data, room, timeoutMs) {
        const target = room ? this.io.in(room) : this.io;
        const sockets = await target.fetchSockets();
        const replies = await Promise.all(sockets.map((s) => new Promise((resolve) => {
            s.timeout(timeoutMs).emit(event, data, (err, ...args) => resolve(err ? null : args));
        })));
        return replies.filter((r) => r !== null);
    }

    listen(port) {
        return new Promise((resolve, reject) => {
            this.httpServer.once('error', reject);
            this.httpServer.listen(port, '127.0.0.1', () => {
                this.port = this.httpServer.address().port;
                resolve(this.port);
            });
        });
    }

    close() {
        clearTimeout(this.restartTimer);
        this.io.close();
        this.httpServer.closeAllConnections?.();
    }
}

module.exports = { SocketService, accountRoom };
