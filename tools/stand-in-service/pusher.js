// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const http = require('http');
const { WebSocketServer } = require('ws');
const { toJson } = require('./json');

// Pusher Channels protocol: every frame is {"event", "channel"?, "data"} and
// `data` itself is a JSON text.
function frame(event, data, channel) {
    const out = { event };
    if (channel !== undefined) out.channel = channel;
    out.data = typeof data === 'string' ? data : toJson(data ?? {});
    return toJson(out);
}

// Protocol versions the service speaks; the app's client sends 6. Anything
// else is closed with 4007, as the real service does.
const SUPPORTED_PROTOCOLS = new Set(['5', '6', '7']);

class PusherService {
    constructor(key) {
        this.key = key;
        this.nextId = 1;
        this.clients = new Map(); // ws -> {socketId, channels:Set, protocol}
        this.waiters = []; // {channel, resolve}: callers waiting for a subscriber
        this.httpServer = http.createServer((req, res) => {
            res.writeHead(404);
            res.end();
        });
        this.wss = new WebSocketServer({ server: this.httpServer });
        this.wss.on('connection', (ws, req) => this.onConnection(ws, req));
    }

    onConnection(ws, req) {
        const url = new URL(req.url, 'http://127.0.0.1');
        const match = /^\/app\/([^/]+)$/.exec(url.pathname);
        if (!match || decodeURIComponent(match[1]) !== this.key) {
            ws.send(frame('pusher:error', { code: 4001, message: 'App key not in this cluster' }));
            ws.close(4001, 'App key not in this cluster');
            return;
        }
        const protocol = url.searchParams.get('protocol');
        if (!SUPPORTED_PROTOCOLS.has(protocol)) {
            ws.send(frame('pusher:error', { code: 4007, message: 'Unsupported protocol version' }));
            ws.close(4007, 'Unsupported protocol version');
            return;
        }
        const client = { socketId: `1.${this.nextId++}`, channels: new Set(), protocol };
        this.clients.set(ws, client);
        ws.on('close', () => this.clients.delete(ws));
        ws.on('message', (raw) => this.onMessage(ws, client, raw.toString('utf8')));
        ws.send(frame('pusher:connection_established',
            { socket_id: client.socketId, activity_timeout: 120 }));
    }

    onMessage(ws, client, text) {
        let msg;
        try {
            msg = JSON.parse(text);
        } catch {
            return;
        }
        let data = msg.data;
        if (typeof data === 'string') {
            try {
                data = JSON.parse(data);
            } catch {
                // leave as text
            }
        }
        switch (msg.event) {
        case 'pusher:ping':
            ws.send(frame('pusher:pong', {}));
            break;
        case 'pusher:subscribe': {
            const channel = data?.channel;
            if (typeof channel !== 'string' || channel === '') break;
            client.channels.add(channel);
            ws.send(frame('pusher_internal:subscription_succeeded', {}, channel));
            this.wakeWaiters(channel);
            break;
        }
        case 'pusher:unsubscribe':
            if (data?.channel) client.channels.delete(data.channel);
            break;
        default:
            break;
        }
    }

    // Sends an event to every client subscribed to the channel.
    trigger(channel, event, data) {
        let reached = 0;
        for (const [ws, client] of this.clients) {
            if (client.channels.has(channel)) {
                ws.send(frame(event, data, channel));
                reached++;
            }
        }
        return reached;
    }

    subscribers(channel) {
        let count = 0;
        for (const client of this.clients.values()) if (client.channels.has(channel)) count++;
        return count;
    }

    // Resolves true once a client is subscribed to the channel, false when
    // none is after `ms`.
    waitForSubscriber(channel, ms) {
        if (this.subscribers(channel) > 0) return Promise.resolve(true);
        return new Promise((resolve) => {
            const waiter = { channel, resolve };
            waiter.timer = setTimeout(() => {
                this.waiters = this.waiters.filter((w) => w !== waiter);
                resolve(false);
            }, ms);
            this.waiters.push(waiter);
        });
    }

    wakeWaiters(channel) {
        const ready = this.waiters.filter((w) => w.channel === channel);
        this.waiters = this.waiters.filter((w) => w.channel !== channel);
        for (const w of ready) {
            clearTimeout(w.timer);
            w.resolve(true);
        }
    }

    snapshot() {
        return [...this.clients.values()].map((c) => ({ socketId: c.socketId, protocol: c.protocol,
            channels: [...c.channels] }));
    }

    listen(port) {
        return new Promise((resolve, reject) => {
            this.httpServer.once('error', reject);
            this.httpServer.listen(port, '127.0.0.1', () => resolve(this.httpServer.address().port));
        });
    }

    close() {
        for (const w of this.waiters) clearTimeout(w.timer);
        this.waiters = [];
        for (const ws of this.clients.keys()) ws.terminate();
        this.wss.close();
        this.httpServer.closeAllConnections?.();
        this.httpServer.close();
    }
}

module.exports = { PusherService };
