// What three.js's own glTF loader makes of a .glb, the way a web page would load it: one
// "key values" line each for its meshes, their vertices and triangles, and the scene's bounds.
import { readFile } from 'node:fs/promises';
import { Box3 } from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';

const bytes = await readFile(process.argv[2]);
const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
const gltf = await new GLTFLoader().parseAsync(buffer, '');
const meshes = [];
gltf.scene.traverse((object) => {
  if (object.isMesh) {
    meshes.push(object);
  }
});
console.log(`meshes ${meshes.map((mesh) => mesh.name).join(' ')}`);
for (const { geometry } of meshes) {
  console.log(`vertices ${geometry.getAttribute('position').count}`);
  console.log(`triangles ${geometry.getIndex().count / 3}`);
  console.log(`normals ${geometry.getAttribute('normal') ? 1 : 0}`);
  console.log(`texcoords ${geometry.getAttribute('uv') ? 1 : 0}`);
}
// Dequantised as the page would draw it: the bounds in the file's units.
const box = new Box3().setFromObject(gltf.scene);
console.log(`min ${box.min.toArray().join(' ')}`);
console.log(`max ${box.max.toArray().join(' ')}`);
