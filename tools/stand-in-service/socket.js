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

// The change announcer: a Socket.IO server that only lets in known login
// tokens and puts each client in the room it names.
class SocketService {
    constructor(state) {
        this.state = state;
        this.events = [];
        this.httpServer = http.createServer((req, res) => {
            res.writeHead(404);
            res.end();
        });
        this.io = new Server(this.httpServer, {
            serveClient: false,
            cors: { origin: '*' },
            parser: losslessParser,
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
        socket.onAny((event, ...args) => {
            const ack = typeof args[args.length - 1] === 'function' ? args.pop() : null;
            this.events.push({ socketId: socket.id, room, event, args, at: new Date().toISOString() });
            if (ack) ack({ code: 200, message: 'Received' });
        });
    }

    reset() {
        this.events = [];
    }

    async clients() {
        const sockets = await this.io.fetchSockets();
        return sockets.map((s) => ({ id: s.id, room: s.data.room, token: s.data.token }));
    }

    // Emits to a room (or everyone); yields how many clients it reached.
    async emit(event, data, room) {
        const target = room ? this.io.in(room) : this.io;
        const reached = (await target.fetchSockets()).length;
        (room ? this.io.to(room) : this.io).emit(event, data);
        return reached;
    }

    listen(port) {
        return new Promise((resolve, reject) => {
            this.httpServer.once('error', reject);
            this.httpServer.listen(port, '127.0.0.1', () => resolve(this.httpServer.address().port));
        });
    }

    close() {
        this.io.close();
        this.httpServer.closeAllConnections?.();
    }
}

module.exports = { SocketService };
