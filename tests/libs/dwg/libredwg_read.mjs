// The tests' independent DWG reader: libredwg-web (the npm package @mlightcad/libredwg-web, a
// black box, never linked or shipped) reads each file and this writes what it found as JSON:
// the read's error code, the layers, the blocks (with their entities' types) and every entity's
// type, owner, layer and points, taken as tests/libs/dwg/points.h takes them of the codec's own
// reading, and the counts of meshes and polyface meshes with their vertex records.
//
// Usage: node libredwg_read.mjs MODULES OUT.json FILE...   (MODULES: the node_modules folder)
import fs from 'fs';
import path from 'path';
import { pathToFileURL } from 'url';

const [modules, out, ...files] = process.argv.slice(2);
const pkg = path.join(modules, '@mlightcad', 'libredwg-web');
const { Dwg_File_Type, LibreDwg } = await import(pathToFileURL(path.join(pkg, 'dist', 'libredwg-web.js')));
const lib = await LibreDwg.create(path.join(pkg, 'wasm') + '/');

const p3 = (p) => (p ? [p.x ?? 0, p.y ?? 0, p.z ?? 0] : [0, 0, 0]);
function points(e) {
  switch (e.type) {
    case 'LINE': return [p3(e.startPoint), p3(e.endPoint)];
    case 'POINT': return [p3(e.position)];
    case 'CIRCLE': case 'ARC': return [p3(e.center)];
    case 'ELLIPSE': return [p3(e.center), p3(e.majorAxisEndPoint)];
    case 'SPLINE': return (e.controlPoints && e.controlPoints.length ? e.controlPoints : e.fitPoints || []).map(p3);
    case 'TEXT': return [p3(e.startPoint)];
    case 'ATTDEF': case 'ATTRIB': return [p3(e.text && e.text.startPoint)];
    case 'MTEXT': case 'INSERT': case 'TOLERANCE': return [p3(e.insertionPoint)];
    case 'LWPOLYLINE': return (e.vertices || []).map((v) => [v.x, v.y, 0]);
    case 'POLYLINE2D': case 'POLYLINE3D': return (e.vertices || []).map(p3);
    case '3DFACE': case 'SOLID': case 'TRACE': return [p3(e.corner1), p3(e.corner2), p3(e.corner3), p3(e.corner4)];
    case 'RAY': case 'XLINE': return [p3(e.firstPoint), p3(e.unitDirection)];
    case 'DIMENSION': return [p3(e.definitionPoint)];
    case 'LEADER': return (e.vertices || []).map(p3);
    case 'MLINE': return (e.vertices || []).map((v) => p3(v.vertex));
    default: return [];
  }
}

const HEADER = ['LTSCALE', 'TEXTSIZE', 'DIMSCALE', 'DIMASZ', 'DIMTXT', 'DIMEXO', 'DIMGAP', 'INSUNITS', 'LUNITS', 'LUPREC', 'SPLINESEGS', 'SURFU', 'MAXACTVP', 'TEXTQLTY', 'ISOLINES', 'PDMODE', 'SORTENTS', 'DIMASSOC', 'HIDETEXT', 'INDEXCTL', 'HALOGAP', 'OBSCOLOR', 'PROJECTNAME', 'TSTACKSIZE', 'CMLSCALE', 'FACETRES', 'PSVPSCALE'];

const results = [];
for (const file of files) {
  // The read's error code comes as a message on the console.
  let error = -1;
  const saved = { log: console.log, warn: console.warn, error: console.error };
  const catcher = (original) => (...args) => {
    const m = /error code:\s*(\d+)/.exec(args.join(' '));
    if (m) error = Number(m[1]);
    else original(...args);
  };
  console.log = catcher(saved.log);
  console.warn = catcher(saved.warn);
  console.error = catcher(saved.error);
  let result;
  try {
    const dwg = lib.dwg_read_data(fs.readFileSync(file), Dwg_File_Type.DWG);
    if (error < 0) error = dwg ? 0 : 255;
    if (!dwg) {
      result = { file, error };
    } else {
      const db = lib.convert(dwg);
      const blocks = db.tables.BLOCK_RECORD.entries.map((b) => ({ name: b.name, handle: b.handle, types: (b.entities || []).map((e) => e.type) }));
      const layers = db.tables.LAYER.entries.map((l) => ({ name: l.name, color: l.colorIndex, off: !!l.off, frozen: !!l.frozen }));
      const entities = db.entities.map((e) => ({
        type: e.type, handle: e.handle, owner: e.ownerBlockRecordSoftId, layer: e.layer, points: points(e),
      }));
      // Header variables the checks compare with the codec's (names without the '$').
      const header = {};
      for (const name of HEADER) if (db.header && db.header[name] !== undefined) header[name] = db.header[name];
      // Meshes and polyface meshes, which the conversion above leaves out, counted with their
      // vertex and face records among the file's objects.
      const count = (type) => lib.dwg_getall_entity_by_type(dwg, type).length;
      const meshes = { pface: count(29), pfaceRecords: count(13) + count(14), mesh: count(30), meshRecords: count(12) };
      lib.dwg_free(dwg);
      result = { file, error, layers, blocks, entities, header, meshes };
    }
  } catch (ex) {
    result = { file, error: 255, exception: String(ex) };
  } finally {
    Object.assign(console, saved);
  }
  results.push(result);
}
fs.writeFileSync(out, JSON.stringify(results, (k, v) => (typeof v === 'bigint' ? v.toString() : v)));
