// mapping_table_test.mjs - a mapping table (.csv) in the browser: STRATMAP loads the office's table
// through the page's file dialog, its patterns and names map the drawing's layers, the To list's tip
// tells a target's description, Map pattern in the From list's menu turns the filter into a rule,
// and Save writes the mappings as a table that Python's csv module reads back row by row.
//
// usage: node mapping_table_test.mjs BRIMLO EXAMPLES_DIR WORK_DIR

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  check, control, copyExample, dialog, eventually, expectEqual, firstColumn, menuItem, row, runPython, testArguments,
  waitForDialog, waitForNoDialog, withSession,
} from './browser_session.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { brimlo, examples, work } = testArguments();
const plan = copyExample(examples, work);
const table = path.join(fs.realpathSync(work), 'office.csv');
const saved = path.join(fs.realpathSync(work), 'plan-table.csv');
fs.writeFileSync(table, [
  'source,target,colour,linetype,lineweight,transparency,plotstyle,description',
  'wall,A-WALL,7,,50,,,"Walls, outer and inner"',
  'D*,A-DOOR,3,DASHED,25,,,Doors',
  ',A-GLAZ,4,,18,30,,Glazing',
  '',
].join('\r\n'));

const kMain = 'BmStratmap';

// Chooses a file of the file dialog's start folder (the drawing's) and opens it, or saves under a typed name.
async function answerFileDialog(page, { open, save }) {
  const box = dialog(page, 'file');
  await box.waitFor();
  if (open) {
    await box.locator(`[role="option"][data-name="${open}"]`).click();
  } else {
    await box.getByRole('textbox', { name: 'File name' }).fill(save);
  }
  await box.locator('[data-id="1"]').click();
  await box.waitFor({ state: 'detached' });
}

await withSession({ brimlo, work, args: [plan], name: 'mapping_table_test' }, async ({ page }) => {
  const from = control(page, kMain, 1017);
  const to = control(page, kMain, 1019);
  const mappings = control(page, kMain, 1009);
  const commandLine = page.getByRole('textbox', { name: 'Command' });
  await commandLine.fill('STRATMAP');
  await commandLine.press('Enter');
  await waitForDialog(page, kMain);

  // Load offers tables; the table's name maps wall, its pattern D* maps Door (the definition-points
  // layer is left to names), and A-GLAZ joins the targets without a mapping.
  await control(page, kMain, 1004).click();
  await answerFileDialog(page, { open: 'office.csv' });
  await expectEqual('the table maps wall by name and Door by pattern', () => firstColumn(mappings), ['wall', 'Door']);
  await expectEqual('the table\'s targets', () => firstColumn(to), ['A-DOOR', 'A-GLAZ', 'A-WALL']);
  await expectEqual('From keeps the rest', () => firstColumn(from),
    ['0', 'Defpoints', 'furniture', 'old-dims', 'text', 'window']);

  // The To list's tip tells the selected target's description.
  await (await row(to, 'A-WALL')).click();
  await expectEqual('the tip of A-WALL', () => to.getAttribute('aria-description'), 'A-WALL: Walls, outer and inner');

  // Map pattern: the filter w* becomes a rule for A-GLAZ and maps window.
  await (await row(to, 'A-GLAZ')).click();
  await control(page, kMain, 1022).fill('w*');
  await (await row(from, 'text')).click({ button: 'right' });
  await menuItem(page, 32792).click();
  await expectEqual('Map pattern maps window', () => firstColumn(mappings), ['wall', 'Door', 'window']);
  await expectEqual('window left From', () => firstColumn(from), ['0', 'Defpoints', 'furniture', 'old-dims', 'text']);

  // Save as a table.
  await control(page, kMain, 1005).click();
  await answerFileDialog(page, { save: path.basename(saved) });
  await eventually('the table is written', () => fs.existsSync(saved), Boolean);
  await control(page, kMain, 2).click();
  await waitForNoDialog(page, kMain);

  const read = runPython(path.join(here, 'check_table.py'), [saved]);
  process.stdout.write(read.output);
  check('Python\'s csv module reads the saved rows', read.code === 0, `check_table.py exit ${read.code}`);
});
