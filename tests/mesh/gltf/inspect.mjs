// What two glTF readers make of a .glb, one "key values" line each: the Khronos validator's
// counts and messages, then glTF Transform's counts and position bounds.
import { readFile } from 'node:fs/promises';
import { NodeIO } from '@gltf-transform/core';
import { KHRMeshQuantization } from '@gltf-transform/extensions';
import validator from 'gltf-validator';

const file = process.argv[2];
const bytes = new Uint8Array(await readFile(file));
const report = await validator.validateBytes(bytes, { maxIssues: 100 });
const issues = report.issues;
console.log(`validator ${issues.numErrors} ${issues.numWarnings} ${issues.numInfos} ${issues.numHints}`);
for (const message of issues.messages) {
  console.log(`message ${message.severity} ${message.code} ${message.pointer ?? ''} ${message.message}`);
}

// A reader must understand every extension a file requires.
const io = new NodeIO().registerExtensions([KHRMeshQuantization]);
const document = await io.readBinary(bytes);
const root = document.getRoot();
console.log(`meshes ${root.listMeshes().map((mesh) => mesh.getName()).join(' ')}`);
for (const mesh of root.listMeshes()) {
  for (const primitive of mesh.listPrimitives()) {
    const position = primitive.getAttribute('POSITION');
    console.log(`vertices ${position.getCount()}`);
    console.log(`triangles ${primitive.getIndices().getCount() / 3}`);
    console.log(`indexbytes ${primitive.getIndices().getComponentSize()}`);
    console.log(`min ${position.getMin([]).join(' ')}`);
    console.log(`max ${position.getMax([]).join(' ')}`);
    console.log(`texcoords ${primitive.getAttribute('TEXCOORD_0') ? 1 : 0}`);
  }
}
