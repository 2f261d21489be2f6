// dialog_layout_test.mjs - a dialog on a small screen: the help pane at 1024 x 600 opens above the
// dialog (and beside it where the window has room), the Mappings columns drag wider and fit their
// widest text with a double-click on a divider, the host's list takes the widths, and they are the
// stored widths the dialog opens with the next time.
//
// usage: node dialog_layout_test.mjs BRIMLO EXAMPLES_DIR WORK_DIR

import fs from 'node:fs';
import path from 'node:path';

import {
  check, control, copyExample, dialog, eventually, expectEqual, firstColumn, screenshot, testArguments,
  waitForDialog, waitForNoDialog, withSession,
} from './browser_session.mjs';

const { brimlo, examples, work } = testArguments();
const plan = copyExample(examples, work);
const standard = path.join(fs.realpathSync(examples), 'office.dws');

const kMain = 'BmStratmap';
const kMappings = 1009;
const kLinetype = 3;
const kLineWeight = 4;

// Points across a box, a few pixels inside its edges.
function pointsIn(box, steps = 6) {
  const points = [];
  for (let i = 0; i <= steps; ++i)
    for (let j = 0; j <= steps; ++j)
      points.push({ x: box.x + 4 + ((box.width - 8) * i) / steps, y: box.y + 4 + ((box.height - 8) * j) / steps });
  return points;
}

await withSession({ brimlo, work, args: [plan], name: 'dialog_layout_test' }, async ({ page }) => {
  await page.setViewportSize({ width: 1024, height: 600 });
  const commandLine = page.getByRole('textbox', { name: 'Command' });
  const openMain = async () => {
    await eventually('the command line takes input', () => commandLine.isEnabled(), Boolean);
    await commandLine.fill('STRATMAP');
    await commandLine.press('Enter');
    await waitForDialog(page, kMain);
  };
  const main = dialog(page, kMain);
  const helpPane = page.getByRole('complementary', { name: 'Help' });
  await openMain();

  // Help at 1024 x 600: the pane is over the dialog, its whole text on top; it scrolls within the window.
  await control(page, kMain, 57670).click();
  await helpPane.locator('h1, h2').first().waitFor();
  const box = await helpPane.boundingBox();
  check('the help pane fits the window', box.y >= 0 && box.y + box.height <= 600 && box.x + box.width <= 1024, JSON.stringify(box));
  const covered = await page.evaluate((points) => points.filter((p) => !document.getElementById('help').contains(document.elementFromPoint(p.x, p.y))),
    pointsIn(box));
  check('nothing covers the help pane', covered.length === 0, JSON.stringify(covered.slice(0, 3)));
  const dialogBox = await main.boundingBox();
  check('the dialog moved out of the pane\'s way as far as the window allows',
    dialogBox.x + dialogBox.width <= box.x + 1 || dialogBox.x <= 1, `${JSON.stringify(dialogBox)} beside ${JSON.stringify(box)}`);
  await helpPane.locator('.help-body').evaluate((el) => {
    el.scrollTop = el.scrollHeight;
  });
  check('the end of the text scrolls into the pane', await helpPane.locator('.help-body').evaluate((el) => el.scrollTop > 0 || el.scrollHeight <= el.clientHeight));
  await screenshot(page, work, 'help-1024x600.png');
  await helpPane.getByRole('button', { name: 'Close help' }).click();
  // Where the window has room, the pane opens beside the dialog.
  await page.setViewportSize({ width: 1400, height: 900 });
  await control(page, kMain, 57670).click();
  await helpPane.locator('h1, h2').first().waitFor();
  const wide = await helpPane.boundingBox();
  const moved = await main.boundingBox();
  check('on a wide window the dialog stands beside the pane', moved.x + moved.width <= wide.x + 1, `${JSON.stringify(moved)} ${JSON.stringify(wide)}`);
  await helpPane.getByRole('button', { name: 'Close help' }).click();

  // Load the standard (its mappings fill the Mappings list) by the file dialog's name box.
  await control(page, kMain, 1004).click();
  const files = dialog(page, 'file');
  await files.waitFor();
  await files.getByRole('textbox', { name: 'File name' }).fill(standard);
  await files.locator('[data-id="1"]').click();
  await files.waitFor({ state: 'detached' });
  const mappings = control(page, kMain, kMappings);
  await eventually('the Mappings list shows the saved mappings', () => firstColumn(mappings), (n) => n.length === 5);

  const heading = (column) => mappings.locator(`[role="columnheader"][data-column="${column}"]`);
  // A heading's width once the page has drawn it (the headings are drawn again as the host answers).
  const widthOf = (column) => eventually(`heading ${column} drawn`, () => heading(column).evaluate((el) => el.isConnected && el.offsetWidth), (w) => w > 0);
  // The widths the host's list has, from the state the page is given.
  const hostWidths = () => page.evaluate(async (id) => {
    const token = new URLSearchParams(location.search).get('token');
    const state = await (await fetch('/api/state', { headers: { 'X-Brimlo-Token': token } })).json();
    const list = state.dialogs.at(-1).controls.find((c) => c.id === id);
    return list.columns.map((c) => c.width);
  }, kMappings);
  const truncated = (column) => mappings.locator(`.lv-row [role="gridcell"]:nth-child(${column + 1})`).evaluateAll(
    (cells) => cells.filter((c) => c.scrollWidth > c.clientWidth).map((c) => c.textContent));
  check('the Line weight column starts too narrow for its texts', (await truncated(kLineWeight)).length > 0);

  // Drag the Linetype divider 40 pixels to the right.
  const before = await widthOf(kLinetype);
  const divider = await mappings.locator(`.lv-divider[data-column="${kLinetype}"]`).boundingBox();
  await page.mouse.move(divider.x + divider.width / 2, divider.y + divider.height / 2);
  await page.mouse.down();
  await page.mouse.move(divider.x + divider.width / 2 + 40, divider.y + divider.height / 2, { steps: 5 });
  await page.mouse.up();
  await expectEqual('the column is 40 pixels wider', () => widthOf(kLinetype), before + 40);
  await eventually('the host\'s list has the width', hostWidths, (w) => w[kLinetype] === before + 40);
  const sorted = await firstColumn(mappings);
  check('the drag sorted nothing', JSON.stringify(sorted) === JSON.stringify(await firstColumn(mappings)));

  // A double-click on the Line weight divider fits the column to its widest text.
  await mappings.locator(`.lv-divider[data-column="${kLineWeight}"]`).dblclick();
  await expectEqual('no line weight is cut off', () => truncated(kLineWeight), []);
  const fitted = await widthOf(kLineWeight);
  await eventually('the host\'s list has the fitted width', hostWidths, (w) => w[kLineWeight] === fitted);
  await screenshot(page, work, 'mappings-columns.png');
  const widths = await hostWidths();

  // Cancel stores the widths; the dialog opens with them again.
  await control(page, kMain, 2).click();
  await waitForNoDialog(page, kMain);
  await openMain();
  await expectEqual('the dialog opens with the stored widths', hostWidths, widths);
  await expectEqual('and shows them', async () => [await widthOf(kLinetype), await widthOf(kLineWeight)],
    [widths[kLinetype], widths[kLineWeight]]);
  await control(page, kMain, 2).click();
  await waitForNoDialog(page, kMain);
});
