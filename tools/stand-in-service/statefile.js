// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const fs = require('fs');
const { parseJson, toJson, isObject, plain } = require('./json');

// Keeps what a later start of the service must find again in one JSON file:
// accounts, login and Firebase tokens, the realtime database. The request log
// and scripted answers are left out. `parts` maps a name to an object with
// durable() and restore(saved).
class StateFile {
    constructor(path, parts) {
        this.path = path;
        this.parts = parts;
        this.lastText = '';
        this.timer = null;
    }

    // True when the file existed and was taken; a missing file is a fresh start.
    load() {
        let text;
        try {
            text = fs.readFileSync(this.path, 'utf8');
        } catch (err) {
            if (err.code === 'ENOENT') return false;
            throw err;
        }
        const saved = parseJson(text);
        if (!isObject(saved) || plain(saved.version) !== 1) {
            throw new Error(`${this.path}: not a state file of version 1`);
        }
        for (const [name, part] of Object.entries(this.parts)) part.restore(saved[name] ?? {});
        this.lastText = text;
        return true;
    }

    text() {
        const out = { version: 1 };
        for (const [name, part] of Object.entries(this.parts)) out[name] = part.durable();
        return toJson(out, 1) + '\n';
    }

    // Writes when something changed; whole, then renamed, so a crash leaves
    // the previous file.
    saveNow() {
        clearTimeout(this.timer);
        this.timer = null;
        const text = this.text();
        if (text === this.lastText) return false;
        fs.writeFileSync(this.path + '.tmp', text, { mode: 0o600 });
        fs.renameSync(this.path + '.tmp', this.path);
        this.lastText = text;
        return true;
    }

    // After a request: one write for a burst of requests.
    saveSoon() {
        if (this.timer === null) this.timer = setTimeout(() => this.saveNow(), 50);
    }
}

module.exports = { StateFile };
