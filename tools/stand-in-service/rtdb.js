// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const crypto = require('crypto');
const { parseJson, isObject } = require('./json');
const { sendJson } = require('./envelope');

// The remote configuration a fresh service holds: no newer version, no
// maintenance, failure logs to the database off.
function defaultAppConfig() {
    return {
        windows: {
            maintenance: '0',
            version: '4.0.0',
            message: '',
            linkText: '',
            updateLink: '',
            updateButton: 'Update',
            alertText: '',
            web_link: '',
            priority: '0',
        },
        PelmoCash: {
            Airtime: {
                Jazz: { maxAmount: '1000', minAmount: '10', status: '1', bundle_off: '0', charges: '0', bonus: '0' },
                Zong: { maxAmount: '1000', minAmount: '10', status: '1', bundle_off: '0', charges: '0', bonus: '0' },
            },
            PaymentGateway: {
                JazzCash: { active: '1', comming_soon: '0', charges: '0', email_required: '0', maxAmt: '25000', minAmt: '100' },
                EasyPaisa: { active: '1', comming_soon: '0', charges: '0', email_required: '0', maxAmt: '25000', minAmt: '100' },
            },
            Cards: { debit_credit_charges: '2.5' },
        },
        pdf: { limit: '500' },
        API: {
            maintenance: '0',
            backup_logs: '0',
            international: '0',
            idsOn: '1',
            matchAllIds: '0',
            backupUrl: '',
            timeout: '60',
            page_count: '500',
        },
    };
}

// A path is a "/"-separated text or an array of (already decoded) segments.
function splitPath(path) {
    const segs = Array.isArray(path) ? path : String(path ?? '').split('/');
    return segs.map(String).filter((s) => s !== '');
}

function isEmptyObject(value) {
    return isObject(value) && Object.keys(value).length === 0;
}

// The database keeps no nulls, no empty objects and no arrays (arrays become
// objects keyed "0", "1", ...), as the real one does.
function normalise(value) {
    if (value === null || value === undefined) return null;
    if (Array.isArray(value)) {
        const out = {};
        value.forEach((v, i) => {
            const n = normalise(v);
            if (n !== null) out[String(i)] = n;
        });
        return Object.keys(out).length ? out : null;
    }
    if (isObject(value)) {
        const out = {};
        for (const [k, v] of Object.entries(value)) {
            const n = normalise(v);
            if (n !== null) out[k] = n;
        }
        return Object.keys(out).length ? out : null;
    }
    return value;
}

// Objects whose keys are small non-negative integers read back as arrays when
// more than half the slots are filled.
function denormalise(value) {
    if (!isObject(value)) return value;
    const keys = Object.keys(value);
    const out = {};
    let allIndexes = keys.length > 0;
    let max = -1;
    for (const k of keys) {
        out[k] = denormalise(value[k]);
        if (!/^(0|[1-9][0-9]{0,8})$/.test(k)) allIndexes = false;
        else max = Math.max(max, Number(k));
    }
    if (allIndexes && keys.length * 2 > max + 1) {
        const arr = new Array(max + 1).fill(null);
        for (const k of keys) arr[Number(k)] = out[k];
        return arr;
    }
    return out;
}

const PUSH_CHARS = '-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz';

function pushId() {
    let now = Date.now();
    let time = '';
    for (let i = 0; i < 8; i++) {
        time = PUSH_CHARS.charAt(now % 64) + time;
        now = Math.floor(now / 64);
    }
    const random = crypto.randomBytes(12);
    let tail = '';
    for (let i = 0; i < 12; i++) tail += PUSH_CHARS.charAt(random[i] % 64);
    return time + tail;
}

class RealtimeDb {
    constructor() {
        this.reset();
    }

    reset() {
        this.root = normalise({ App: defaultAppConfig() });
        this.authPrefixes = [];
    }

    // What a state file keeps: the whole tree and the protected prefixes.
    durable() {
        return { root: this.root, authPrefixes: this.authPrefixes };
    }

    restore(saved) {
        this.root = saved.root ?? null;
        this.authPrefixes = saved.authPrefixes ?? [];
    }

    // Called after every write a client makes, with the written path.
    onClientWrite(segs) {
        if (this.afterClientWrite) this.afterClientWrite(segs);
    }

    get(path) {
        let node = this.root;
        for (const seg of splitPath(path)) {
            if (!isObject(node) || !(seg in node)) return null;
            node = node[seg];
        }
        return node === undefined ? null : denormalise(node);
    }

    set(path, value) {
        const segs = splitPath(path);
        const normal = normalise(value);
        if (segs.length === 0) {
            this.root = normal;
            return;
        }
        if (normal === null) {
            this.remove(path);
            return;
        }
        if (!isObject(this.root)) this.root = {};
        let node = this.root;
        for (const seg of segs.slice(0, -1)) {
            if (!isObject(node[seg])) node[seg] = {};
            node = node[seg];
        }
        node[segs[segs.length - 1]] = normal;
    }

    // Children named in `changes` are replaced; a key may be a deeper path.
    update(path, changes) {
        const base = splitPath(path);
        for (const [key, value] of Object.entries(changes)) {
            this.set([...base, ...splitPath(key)], value);
        }
    }

    remove(path) {
        const segs = splitPath(path);
        if (segs.length === 0) {
            this.root = null;
            return;
        }
        const chain = [];
        let node = this.root;
        for (const seg of segs.slice(0, -1)) {
            if (!isObject(node) || !isObject(node[seg])) return;
            chain.push([node, seg]);
            node = node[seg];
        }
        if (!isObject(node)) return;
        delete node[segs[segs.length - 1]];
        // Drop parents left empty.
        for (let i = chain.length - 1; i >= 0 && isEmptyObject(node); i--) {
            const [parent, seg] = chain[i];
            delete parent[seg];
            node = parent;
        }
        if (isEmptyObject(this.root)) this.root = null;
    }

    requireAuth(prefix, required = true) {
        const p = splitPath(prefix).join('/');
        this.authPrefixes = this.authPrefixes.filter((x) => x !== p);
        if (required) this.authPrefixes.push(p);
    }

    // A path needs auth when it lies under a protected prefix or holds one.
    needsAuth(path) {
        const segs = splitPath(path);
        return this.authPrefixes.some((prefix) => {
            const p = splitPath(prefix);
            const n = Math.min(p.length, segs.length);
            for (let i = 0; i < n; i++) if (p[i] !== segs[i]) return false;
            return true;
        });
    }

    // REST under the database root. `subpath` is the raw path after the root,
    // ending in ".json".
    handle(ctx, subpath, isValidIdToken) {
        const { res, query } = ctx;
        if (!subpath.endsWith('.json')) {
            sendJson(res, 404, { error: '404 Not Found' });
            return;
        }
        let segs;
        try {
            segs = subpath.slice(0, -'.json'.length).split('/').filter((s) => s !== '')
                .map((s) => decodeURIComponent(s));
        } catch {
            sendJson(res, 400, { error: 'Invalid path: Invalid token in path' });
            return;
        }
        const path = segs;
        let method = ctx.method;
        const override = ctx.headers['x-http-method-override'] || query['x-http-method-override'];
        if (method === 'POST' && override) method = String(override).toUpperCase();

        if (this.needsAuth(path) && !isValidIdToken(query.auth)) {
            sendJson(res, 401, { error: 'Permission denied' });
            return;
        }

        let body;
        if (method === 'PUT' || method === 'PATCH' || method === 'POST') {
            try {
                body = parseJson(ctx.text);
            } catch {
                sendJson(res, 400, { error: "Invalid data; couldn't parse JSON object, array, or value." });
                return;
            }
        }

        const silent = query.print === 'silent';
        const answer = (value) => {
            if (silent) {
                res.writeHead(204);
                res.end();
            } else {
                sendJson(res, 200, value);
            }
        };

        switch (method) {
        case 'GET': {
            let value = this.get(path);
            if (query.shallow === 'true' && isObject(value)) {
                value = Object.fromEntries(Object.keys(value).map((k) => [k, true]));
            } else if (query.shallow === 'true' && Array.isArray(value)) {
                value = Object.fromEntries(value.map((v, i) => [i, v === null ? null : true])
                    .filter(([, v]) => v !== null));
            }
            answer(value);
            return;
        }
        case 'PUT':
            this.set(path, body);
            this.onClientWrite(path);
            answer(body);
            return;
        case 'PATCH':
            if (!isObject(body)) {
                sendJson(res, 400, {
                    error: "Invalid data; couldn't parse JSON object. Are you sending a JSON object with valid key names?",
                });
                return;
            }
            this.update(path, body);
            this.onClientWrite(path);
            answer(body);
            return;
        case 'POST': {
            const name = pushId();
            this.set([...segs, name], body);
            this.onClientWrite(segs);
            answer({ name });
            return;
        }
        case 'DELETE':
            this.remove(path);
            answer(null);
            return;
        default:
            sendJson(res, 405, { error: 'Method not allowed' });
        }
    }
}

module.exports = { RealtimeDb, defaultAppConfig };
