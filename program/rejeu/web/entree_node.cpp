// Whether standard input speaks, under Node: Emscripten's file system there
// cannot poll a descriptor, so Node's own reads it, a pipe through a
// descriptor of its own that does not block, given the same moment to speak
// as on the desktop (program/rejeu/entree_parle.cpp).
#include <emscripten.h>

#include "program/rejeu/entrees.hpp"

namespace {

// 0: nothing but blanks (or a terminal), 1: a number begins, 2: other bytes.
EM_JS(int, js_entree_parle, (), {
    const fs = require('fs');
    if (require('tty').isatty(0)) return 0;
    let fd = 0;
    try {
        const st = fs.fstatSync(0);
        if (st.isSocket()) return 0;
        if (st.isFIFO()) fd = fs.openSync('/proc/self/fd/0', fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
    } catch (e) {
        return 0;
    }
    const dormir = new Int32Array(new SharedArrayBuffer(4));
    const tampon = Buffer.alloc(4096);
    try {
        for (let essais = 0; essais < 64; ++essais) {
            let n = -1;
            const limite = Date.now() + 200;
            while (n < 0) {
                try {
                    n = fs.readSync(fd, tampon, 0, tampon.length, null);
                } catch (e) {
                    if (e.code !== 'EAGAIN' || Date.now() >= limite) return 0;
                    Atomics.wait(dormir, 0, 0, 10);
                }
            }
            if (n <= 0) return 0;
            for (let i = 0; i < n; ++i) {
                // Blanks (space, tab, line feed, carriage return); digits, + and -.
                const c = tampon[i];
                if (c === 32 || c === 9 || c === 10 || c === 13) continue;
                return (c >= 48 && c <= 57) || c === 43 || c === 45 ? 1 : 2;
            }
        }
        return 0;
    } finally {
        if (fd !== 0) fs.closeSync(fd);
    }
});

}  // namespace

namespace fm {

Entree entree_parle() {
    const int e = js_entree_parle();
    return e == 1 ? Entree::nombre : e == 2 ? Entree::autre : Entree::muette;
}

}  // namespace fm
