// Usage: node validate.js FILE.glb|FILE.gltf
// Prints the validator's summary and its messages; exits 1 when it found
// errors (or the file cannot be read), 0 otherwise. Install first with
// `npm install` in this folder.
'use strict';
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

async function main(file) {
    const bytes = new Uint8Array(fs.readFileSync(file));
    const report = await validator.validateBytes(bytes, {
        uri: path.basename(file),
        maxIssues: 50,
        // Buffers and images beside a .gltf file.
        externalResourceFunction: (uri) =>
            new Promise((resolve, reject) => {
                fs.readFile(path.join(path.dirname(file), decodeURIComponent(uri)), (err, data) =>
                    err ? reject(err.toString()) : resolve(new Uint8Array(data)));
            }),
    });
    const issues = report.issues;
    console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
                `${issues.numInfos} infos, ${issues.numHints} hints`);
    for (const m of issues.messages) console.log(`  [${m.severity}] ${m.code} ${m.pointer || ''}: ${m.message}`);
    if (report.info) {
        const i = report.info;
        console.log(`  ${i.drawCallCount} draw calls, ${i.totalVertexCount} vertices, ` +
                    `${i.totalTriangleCount} triangles, ${i.materialCount} materials`);
    }
    return issues.numErrors === 0 ? 0 : 1;
}

if (process.argv.length !== 3) {
    console.error('Usage: node validate.js FILE.glb|FILE.gltf');
    process.exit(2);
}
main(process.argv[2]).then((code) => process.exit(code), (err) => {
    console.error(String(err));
    process.exit(1);
});
