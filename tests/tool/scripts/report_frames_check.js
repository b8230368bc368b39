// Expands a report page's frames with the page's own script and compares every frame with the trace it was
// made from: scene, events, actions, each plotted value and the whole state, field by field and in order.
// Prints "same N" or the first difference. Usage: node report_frames_check.js PAGE TRACE
'use strict';
const fs = require('fs');
const [page, trace] = process.argv.slice(2).map(p => fs.readFileSync(p, 'latin1'));
const begin = page.indexOf("'use strict';");
const end = page.indexOf("// (The page's drawing follows.)");
const run = new Function(page.slice(begin, end) + '; return { FRAMES, PLOTS, SERIES, fieldsAt };');
const { FRAMES, PLOTS, SERIES, fieldsAt } = run();
const lines = [];
for (const l of trace.split('\n')) {
  if (!l.startsWith('{')) continue;
  try { lines.push(JSON.parse(l)); } catch (e) { /* the page leaves such a line out too */ }
}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
function differ(i, what, got, want) {
  console.log('frame ' + lines[i].frame + ': ' + what + ' is ' + JSON.stringify(got) + ', the trace has ' +
              JSON.stringify(want));
  process.exit(1);
}
if (FRAMES.length !== lines.length) differ(0, 'the frame count', FRAMES.length, lines.length);
lines.forEach((line, i) => {
  const f = FRAMES[i];
  for (const k of ['frame', 'scene', 'sceneName', 'sceneChange', 'quit'])
    if (!same(f[k] ?? null, line[k] ?? null)) differ(i, k, f[k], line[k]);
  for (const k of ['events', 'actions', 'sounds', 'created', 'deleted'])
    if (!same(f[k] || [], line[k] || [])) differ(i, k, f[k], line[k]);
  const state = fieldsAt(i);
  const want = line.fields ? Object.entries(line.fields) : null;
  if (!same(state, want)) differ(i, 'the state', state, want);
  PLOTS.forEach(name => {
    const v = line.fields && name in line.fields ? Number(line.fields[name]) : NaN;
    if (!Object.is(SERIES[name][i], v)) differ(i, 'the plot of ' + name, SERIES[name][i], v);
  });
});
console.log('same ' + lines.length);
