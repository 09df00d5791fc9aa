// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

// Stand-in for the service and every peer the app talks to, on loopback only:
//   node server.js --http-port P --socket-port S --pusher-port Q [--ready-file FILE] [--demo]
//                  [--state-file FILE] [--socket-ping-interval MS] [--socket-ping-timeout MS]
// Port 0 picks a free port. One JSON line on stdout says where everything is.

const fs = require('fs');
const http = require('http');
const { State } = require('./state');
const { RealtimeDb } = require('./rtdb');
const { FirebaseAuth } = require('./firebase');
const { RestService, bearerToken } = require('./rest');
const { SocketService } = require('./socket');
const { PusherService } = require('./pusher');
const { Control } = require('./control');
const { StateFile } = require('./statefile');
const { Accounts } = require('./accounts');
const { setupLoginRoutes } = require('./loginroutes');
const { PhotoService, setupPhotoRoutes } = require('./photos');
const { UploadStore, setupUploadRoutes } = require('./uploads');
const { setupChangeRoutes } = require('./changes');
const { setupOtpRoutes } = require('./otp');
const { buildDemo, DEMO_PHONE, DEMO_PASSWORD } = require('./demo');
const { tryParseJson, toJson } = require('./json');
const { sendJson, sendRaw } = require('./envelope');

const HOST = '127.0.0.1';
const PUSHER_KEY = 'standin-key';
const FIREBASE_API_KEY = 'standin-api-key';
const FIREBASE_PROJECT = 'tolvarane-standin';

function usage(message) {
    process.stderr.write(`${message}\nusage: node server.js --http-port P --socket-port S --pusher-port Q`
        + ' [--ready-file FILE] [--demo] [--state-file FILE] [--socket-ping-interval MS]'
        + ' [--socket-ping-timeout MS]\n');
    process.exit(2);
}

function parseArgs(argv) {
    const args = { httpPort: 0, socketPort: 0, pusherPort: 0, readyFile: '', demo: false, stateFile: '' };
    const ports = { '--http-port': 'httpPort', '--socket-port': 'socketPort', '--pusher-port': 'pusherPort' };
    const pings = { '--socket-ping-interval': 'socketPingInterval', '--socket-ping-timeout': 'socketPingTimeout' };
    for (let i = 0; i < argv.length; i++) {
        const arg = argv[i];
        if (arg in pings) {
            const value = argv[++i];
            if (!/^\d+$/.test(value ?? '') || Number(value) === 0) usage(`bad value for ${arg}: ${value}`);
            args[pings[arg]] = Number(value);
        } else if (arg in ports) {
            const value = argv[++i];
            if (!/^\d+$/.test(value ?? '') || Number(value) > 65535) usage(`bad value for ${arg}: ${value}`);
            args[ports[arg]] = Number(value);
        } else if (arg === '--ready-file') {
            args.readyFile = argv[++i] ?? usage('--ready-file needs a file');
        } else if (arg === '--state-file') {
            args.stateFile = argv[++i] ?? usage('--state-file needs a file');
        } else if (arg === '--demo') {
            args.demo = true;
        } else {
            usage(`unknown argument: ${arg}`);
        }
    }
    return args;
}

function hostsFor(http, socket, pusher) {
    const base = `http://${HOST}:${http}`;
    return {
        host_rest_v2: `${base}/v2`,
        host_rest_v1: `${base}/v1`,
        host_web_root: `${base}/web`,
        host_web_app: `${base}/webapp`,
        host_api: `${base}/apihost`,
        host_sms: `${base}/sms`,
        host_logs: `${base}/logs`,
        host_rtdb: `${base}/rtdb`,
        host_socket: `http://${HOST}:${socket}`,
        pusher_host: HOST,
        pusher_port: pusher,
        pusher_scheme: 'ws',
        pusher_key: PUSHER_KEY,
        firebase_auth_base: `${base}/identitytoolkit/v1`,
        firebase_token_base: `${base}/securetoken/v1`,
        firebase_api_key: FIREBASE_API_KEY,
    };
}

const textDecoder = new TextDecoder('utf-8', { fatal: true });

// What the request log keeps of one request.
function describe(ctx) {
    const entry = {
        method: ctx.method,
        path: ctx.path,
        query: ctx.query,
        headers: ctx.headers,
        body: ctx.text,
        json: ctx.json === undefined ? null : ctx.json,
        at: new Date().toISOString(),
    };
    if (!ctx.utf8) entry.bodyBase64 = ctx.raw.toString('base64');
    return entry;
}

function readBody(req) {
    return new Promise((resolve, reject) => {
        const chunks = [];
        req.on('data', (c) => chunks.push(c));
        req.on('end', () => resolve(Buffer.concat(chunks)));
        req.on('error', reject);
    });
}

function makeContext(req, res, raw) {
    const url = new URL(req.url, `http://${HOST}`);
    let utf8 = true;
    let text;
    try {
        text = textDecoder.decode(raw);
    } catch {
        utf8 = false;
        text = raw.toString('utf8');
    }
    let decodedPath = url.pathname;
    try {
        decodedPath = decodeURIComponent(url.pathname);
    } catch {
        // keep the raw path
    }
    const headers = {};
    for (const [name, value] of Object.entries(req.headers)) headers[name.toLowerCase()] = value;
    return {
        req,
        res,
        method: req.method.toUpperCase(),
        path: url.pathname,
        decodedPath,
        query: Object.fromEntries(url.searchParams),
        headers,
        raw,
        text,
        utf8,
        json: tryParseJson(text),
    };
}

// A peer that trickles: the head at once, then one byte of the body every
// `trickleMs`, until the body is out or the client goes.
function trickle(res, script) {
    const bytes = Buffer.from(String(script.body ?? ''), 'utf8');
    res.writeHead(script.status, { 'Content-Type': script.contentType, 'Content-Length': bytes.length, ...script.headers });
    let sent = 0;
    const timer = setInterval(() => {
        if (res.destroyed || sent >= bytes.length) {
            clearInterval(timer);
            if (!res.destroyed) res.end();
            return;
        }
        res.write(bytes.subarray(sent, sent + 1));
        sent += 1;
    }, script.trickleMs);
    res.on('close', () => clearInterval(timer));
}

function answerScript(ctx, script) {
    const send = () => {
        if (script.drop) {
            ctx.req.socket.destroy();
            return;
        }
        if (script.trickleMs > 0) {
            trickle(ctx.res, script);
            return;
        }
        sendRaw(ctx.res, script.status, script.body, script.contentType, script.headers);
    };
    if (script.delayMs > 0) setTimeout(send, script.delayMs);
    else send();
}

async function main() {
    const args = parseArgs(process.argv.slice(2));

    const state = new State();
    const rtdb = new RealtimeDb();
    const firebase = new FirebaseAuth({ apiKey: FIREBASE_API_KEY, projectId: FIREBASE_PROJECT });
    const accounts = new Accounts({ state, rtdb });
    rtdb.afterClientWrite = (segs) => accounts.afterClientWrite(segs);
    const rest = new RestService(state, accounts);
    const socket = new SocketService(state, { interval: args.socketPingInterval, timeout: args.socketPingTimeout });
    const pusher = new PusherService(PUSHER_KEY);
    setupLoginRoutes({ rest, state, accounts });
    const photos = new PhotoService();
    setupPhotoRoutes({ rest, photos });
    const uploads = new UploadStore();
    setupUploadRoutes({ rest, uploads, photos });
    const applyStartupSeed = () => {
        if (args.demo) accounts.seed(buildDemo());
    };
    const control = new Control({ state, rtdb, firebase, socket, pusher, accounts, photos, uploads, applyStartupSeed });
    control.changes = setupChangeRoutes({ rest, accounts, socket, control });
    // An accepted upload becomes the account's data and every device hears of it.
    uploads.onAccepted = (account, table, body, acks, token) =>
        control.changes.accept(account, table, body, acks, state.deviceOfToken(token));
    accounts.onSignIn = (account, deviceId) => control.changes.addDevice(account.phone, deviceId);
    // An account seeded again starts with empty queues.
    accounts.onRemove = (phone) => control.changes.queues.delete(phone);
    photos.uploadedPhotos = (ctx, book, serverId) => {
        const account = accounts.byToken(bearerToken(ctx.headers));
        return control.changes.photosOf(account, book, serverId);
    };
    control.otp = setupOtpRoutes({ rest, control });
    // A state file from an earlier start replaces the start-up seed.
    const stateFile = args.stateFile ? new StateFile(args.stateFile, { state, firebase, accounts, rtdb, uploads, changes: control.changes }) : null;
    let restored = false;
    try {
        restored = stateFile?.load() ?? false;
    } catch (err) {
        process.stderr.write(`stand-in: cannot read the state file: ${err.message}\n`);
        process.exit(1);
    }
    if (!restored) {
        applyStartupSeed();
        stateFile?.saveNow();
    }

    const isValidIdToken = (token) => firebase.isValidIdToken(token);

    async function route(req, res) {
        const ctx = makeContext(req, res, await readBody(req));
        stateFile?.saveSoon();
        if (ctx.path === '/__control' || ctx.path.startsWith('/__control/')) {
            await control.handle(ctx);
            return;
        }
        state.record(describe(ctx));

        const script = state.takeScript(ctx.method, [ctx.path, ctx.decodedPath]);
        if (script) {
            answerScript(ctx, script);
            return;
        }

        const p = ctx.path;
        if (p === '/rtdb' || p === '/rtdb.json' || p.startsWith('/rtdb/')) {
            rtdb.handle(ctx, p === '/rtdb.json' ? '.json' : p.slice('/rtdb'.length), isValidIdToken);
        } else if (ctx.method === 'POST' && p === '/identitytoolkit/v1/accounts:signInWithCustomToken') {
            firebase.signInWithCustomToken(ctx);
        } else if (ctx.method === 'POST' && p === '/securetoken/v1/token') {
            firebase.refresh(ctx);
        } else if (photos.owns(p)) {
            photos.answerObject(ctx);
        } else if (rest.owns(p)) {
            rest.handle(ctx);
        } else {
            sendJson(res, 404, [{ code: 404, message: 'Not found', data: [] }]);
        }
    }

    const httpServer = http.createServer((req, res) => {
        route(req, res).catch((err) => {
            process.stderr.write(`stand-in: ${req.method} ${req.url} failed: ${err.stack ?? err}\n`);
            sendJson(res, 500, [{ code: 500, message: 'Server Error', data: [] }]);
        });
    });

    const listen = (server, port) => new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, HOST, () => resolve(server.address().port));
    });

    let ports;
    try {
        ports = {
            http: await listen(httpServer, args.httpPort),
            socket: await socket.listen(args.socketPort),
            pusher: await pusher.listen(args.pusherPort),
        };
    } catch (err) {
        process.stderr.write(`stand-in: cannot listen: ${err.message}\n`);
        process.exit(1);
    }

    let stopping = false;
    const stop = () => {
        if (stopping) return;
        stopping = true;
        try {
            stateFile?.saveNow();
        } catch (err) {
            process.stderr.write(`stand-in: cannot write the state file: ${err.message}\n`);
        }
        socket.close();
        pusher.close();
        httpServer.closeAllConnections?.();
        httpServer.close();
        // Open keep-alive and WebSocket connections must not hold the exit.
        setImmediate(() => process.exit(0));
    };
    process.on('SIGTERM', stop);
    process.on('SIGINT', stop);
    // A test runner that dies closes our stdin pipe; a terminal or /dev/null
    // is no such signal, so only a pipe or socket is watched.
    try {
        const st = fs.fstatSync(0);
        if (st.isFIFO() || st.isSocket()) {
            process.stdin.on('end', stop);
            process.stdin.on('close', stop);
            process.stdin.on('error', stop);
            process.stdin.resume();
        }
    } catch {
        // no stdin at all
    }

    rest.setBase(`http://${HOST}:${ports.http}`);
    const ready = { ready: true, ...ports, hosts: hostsFor(ports.http, ports.socket, ports.pusher) };
    const line = toJson(ready);
    if (args.readyFile) {
        // Written whole, then renamed, so a watcher never reads half a line.
        fs.writeFileSync(args.readyFile + '.tmp', line + '\n');
        fs.renameSync(args.readyFile + '.tmp', args.readyFile);
    }
    process.stdout.write(line + '\n');
    if (args.demo) {
        const scan = 'tools/stand-in-service/scan-qr '
            + (args.readyFile ? `--ready-file ${args.readyFile}` : `--control http://${HOST}:${ports.http}`);
        process.stderr.write(`Demo account: phone ${DEMO_PHONE}, password ${DEMO_PASSWORD};`
            + ` to log in by QR code instead, run: ${scan}\n`);
    }
}

main();
