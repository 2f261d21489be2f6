// stratmap_flow_test.mjs - a whole translation of the bundled example in the browser, as a person
// does it: STRATMAP on the command line, the preview switched on in the settings, the office
// standard loaded through the page's file dialog, mappings taken back by the context menu, made by
// hand and by name, a new target, the Mappings list sorted, two targets recoloured (from the colour
// combo and from the colour dialog), the mappings saved, the translation, the drawing view after it,
// and the drawing closed with its changes saved. ezdxf then reads the drawing and the mapping file.
//
// usage: node stratmap_flow_test.mjs BRIMLO EXAMPLES_DIR WORK_DIR

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  check, control, copyExample, dialog, eventually, expectEqual, firstColumn, isEnabled, menuItem, row, rowTexts,
  runPython, screenshot, selectedNames, shownLayers, testArguments, waitForDialog, waitForNoDialog, withSession,
} from './browser_session.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { brimlo, examples, work } = testArguments();
const plan = copyExample(examples, work);
// Standards files (.dws) are offered where the host's standards module is found: the drawing's folder.
fs.writeFileSync(path.join(work, 'BmStd.bmx'), '');
const mappingFile = path.join(fs.realpathSync(work), 'plan-mappings.dws');

const kMain = 'BmStratmap';
const kEdit = 'BmStratmap:Edit';
const kSettings = 'BmStratmap:Settings';
const kSources = ['wall', 'Door', 'window', 'furniture', 'text'];
const kTargets = ['A-WALL', 'A-DOOR', 'A-GLAZ', 'I-FURN', 'A-ANNO'];

// The source layers of the example that the drawing view shows.
async function shownSources(page) {
  return (await shownLayers(page)).filter((name) => kSources.includes(name)).sort();
}

// Chooses a file in the page's file dialog: the folder typed in the folder box, then a sub-folder
// opened from the list, then the file clicked and opened.
async function openFromFileDialog(page, folder, subFolder, file) {
  const box = dialog(page, 'file');
  // The start folder's listing first (it holds the profile folder): it fills the folder box when it comes.
  await box.locator('[role="option"]').first().waitFor();
  const folderBox = box.getByRole('textbox', { name: 'Folder' });
  await folderBox.fill(folder);
  await folderBox.press('Enter');
  await box.locator(`[role="option"][data-kind="folder"][data-name="${subFolder}"]`).dblclick();
  await eventually('the file dialog lists the examples folder', () => folderBox.inputValue(), (v) => v === path.join(folder, subFolder));
  const names = await eventually('the examples folder lists the standard',
    () => box.locator('[role="option"][data-kind="file"]').evaluateAll((els) => els.map((el) => el.dataset.name)),
    (n) => n.includes(file));
  // A drawing type in the filter lists the DXF drawings too; other files stay out.
  check('the file dialog lists the offered kinds of file and drawings', !names.includes('make_examples.py') &&
    names.includes('plan.dxf'), JSON.stringify(names));
  await box.locator(`[role="option"][data-name="${file}"]`).click();
  await box.locator('[data-id="1"]').click();
  await box.waitFor({ state: 'detached' });
}

await withSession({ brimlo, work, args: [plan], name: 'stratmap_flow_test' }, async ({ host, page, softly }) => {
  const from = control(page, kMain, 1017);
  const to = control(page, kMain, 1019);
  const mappings = control(page, kMain, 1009);
  const mainButton = (id) => control(page, kMain, id);

  // The drawing as it opened, and the command line.
  await expectEqual('the drawing view shows the source layers', () => shownSources(page), [...kSources].sort());
  // Texts too small to read are left out while zoomed far out; zoom to extents shows them again.
  const title = page.locator('#drawing text', { hasText: 'Office' });
  await title.waitFor({ state: 'visible' });
  const view = page.locator('#drawing');
  const box = await view.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  for (let i = 0; i < 9; ++i) await page.mouse.wheel(0, 400);
  await title.waitFor({ state: 'hidden' });
  await page.getByRole('button', { name: 'Zoom extents' }).click();
  await title.waitFor({ state: 'visible' });

  const commandLine = page.getByRole('textbox', { name: 'Command' });
  await commandLine.fill('STRATMAP');
  await commandLine.press('Enter');
  await waitForDialog(page, kMain);
  await expectEqual('From lists the drawing layers', () => firstColumn(from),
    ['0', 'Defpoints', 'Door', 'furniture', 'old-dims', 'text', 'wall', 'window']);
  check('Map waits for a selection', !(await isEnabled(mainButton(1001))));
  await expectEqual('Map shows its tool tip', () => mainButton(1001).getAttribute('aria-description'),
    'Map: Maps the selected drawing layers to the selected standard layer.');

  // Dragging the resize grip makes the dialog larger; the host's resizing rules widen the Mappings list.
  const widthOf = async (locator) => (await locator.boundingBox()).width;
  const listWidth = await widthOf(mappings);
  const grip = dialog(page, kMain).locator('.resize-grip');
  const at = await grip.boundingBox();
  await page.mouse.move(at.x + at.width / 2, at.y + at.height / 2);
  await page.mouse.down();
  await page.mouse.move(at.x + at.width / 2 + 120, at.y + at.height / 2 + 60, { steps: 4 });
  await page.mouse.up();
  await eventually('the Mappings list follows the dialog\'s width', () => widthOf(mappings),
    (w) => Math.abs(w - (listWidth + 120)) <= 2);

  // Help opens the dialog's topic of the user guide in the help pane.
  const helpPane = page.locator('[role="complementary"][data-dialog="help"]');
  const helpHeading = () => helpPane.locator('h1, h2').first().innerText();
  await mainButton(57670).click();
  await expectEqual('Help shows the main dialog\'s topic', helpHeading, 'The Layer Translator dialog');
  await helpPane.getByRole('button', { name: 'Close help' }).click();

  // The preview is off by default: the settings dialog switches it on.
  await mainButton(1007).click();
  await waitForDialog(page, kSettings);
  const preview = control(page, kSettings, 1008);
  check('the preview starts off', (await preview.getAttribute('aria-checked')) === 'false');
  await preview.click();
  await expectEqual('the preview box is checked', () => preview.getAttribute('aria-checked'), 'true');
  await control(page, kSettings, 1).click();
  await waitForNoDialog(page, kSettings);
  await expectEqual('with the preview on and nothing selected no source layer shows', () => shownSources(page), []);
  await (await row(from, 'wall')).click();
  await expectEqual('selecting wall shows only wall', () => shownSources(page), ['wall']);
  await (await row(from, 'Door')).click();
  await expectEqual('selecting Door shows only Door', () => shownSources(page), ['Door']);
  await expectEqual('the layers panel follows the preview', () => page.locator('#layers button[data-toggle="on"][aria-pressed="true"]')
    .evaluateAll((buttons) => buttons.map((b) => b.dataset.layer).filter((name) => name !== '0' && name !== 'Defpoints')), ['Door']);
  await expectEqual('the From selection', () => selectedNames(from), ['Door']);

  // Load: the standard's layers and its saved mappings.
  await mainButton(1004).click();
  await openFromFileDialog(page, path.dirname(examples), path.basename(examples), 'office.dws');
  await expectEqual('Mappings shows the saved mappings', () => firstColumn(mappings), kSources);
  await expectEqual('To lists the standard layers', () => firstColumn(to),
    ['0', 'A-ANNO', 'A-DOOR', 'A-GLAZ', 'A-WALL', 'Defpoints', 'I-FURN']);

  // The Mappings list's context menu takes the text mapping back.
  await (await row(mappings, 'text')).click({ button: 'right' });
  await menuItem(page, 32788).click();
  await expectEqual('Remove from the menu takes text back', () => firstColumn(mappings), ['wall', 'Door', 'window', 'furniture']);
  await expectEqual('text is to map again', () => firstColumn(from), ['0', 'Defpoints', 'old-dims', 'text']);

  // By hand: text to A-ANNO.
  await (await row(from, 'text')).click();
  await (await row(to, 'A-ANNO')).click();
  await mainButton(1001).click();
  await expectEqual('Map maps text', () => firstColumn(mappings), [...kSources]);
  await expectEqual('From after Map', () => firstColumn(from), ['0', 'Defpoints', 'old-dims']);

  // New makes OLD-DIMS from A-WALL's properties; Map same then maps old-dims, 0 and Defpoints.
  await (await row(to, 'A-WALL')).click();
  await mainButton(1010).click();
  await waitForDialog(page, kEdit);
  const labels = ['Name:', 'Colour:', 'Linetype:', 'Line weight:', 'Transparency:', 'Plot style:'];
  await softly('the edit dialog\'s labels', () => expectEqual('boxes without their label', async () => {
    const lines = (await dialog(page, kEdit).innerText()).split('\n').map((line) => line.trim());
    return labels.filter((label) => !lines.includes(label));
  }, []));
  // A name the standard has already (letter case aside) is refused by the duplicate-name message.
  await control(page, kEdit, 1025).fill('a-wall');
  await control(page, kEdit, 1).click();
  const duplicate = dialog(page, 'task');
  await duplicate.waitFor();
  check('the duplicate-name message', (await duplicate.innerText()).includes('A layer with this name already exists.'),
    await duplicate.innerText());
  await duplicate.locator('[data-id="1"]').click();
  await duplicate.waitFor({ state: 'detached' });
  check('the edit dialog stays open', await dialog(page, kEdit).isVisible());
  await control(page, kEdit, 1025).fill('OLD-DIMS');
  await control(page, kEdit, 1).click();
  await waitForNoDialog(page, kEdit);
  await expectEqual('the new target joins To', () => firstColumn(to).then((n) => n.includes('OLD-DIMS')), true);
  await mainButton(1034).click();
  await expectEqual('Map same maps the rest', () => firstColumn(from), []);
  await expectEqual('the mappings by name', () => firstColumn(mappings), [...kSources, '0', 'Defpoints', 'old-dims']);

  // A click on the Target layer heading sorts by it; a second click sorts the other way.
  const heading = mappings.locator('[role="columnheader"][data-column="1"]');
  check('the second heading is the target layer', (await heading.textContent()).trim() === 'Target layer');
  const ascending = ['0', 'A-ANNO', 'A-DOOR', 'A-GLAZ', 'A-WALL', 'Defpoints', 'I-FURN', 'OLD-DIMS'];
  const targets = async () => (await rowTexts(mappings)).map((cells) => cells[1]);
  await heading.click();
  await expectEqual('sorted by target', targets, ascending);
  await expectEqual('the sources follow their targets', () => firstColumn(mappings),
    ['0', 'text', 'Door', 'window', 'wall', 'Defpoints', 'furniture', 'old-dims']);
  await heading.click();
  await expectEqual('sorted by target, descending', targets, [...ascending].reverse());

  // Edit: A-DOOR red from the colour combo box.
  const colourOf = async (source) => (await rowTexts(mappings)).find((cells) => cells[0] === source)?.[2];
  await (await row(mappings, 'Door')).click();
  await mainButton(1011).click();
  await waitForDialog(page, kEdit);
  await control(page, kEdit, 57670).click();
  await expectEqual('Help shows the edit dialog\'s topic', helpHeading, 'The New Layer and Edit Layer dialog');
  await helpPane.getByRole('button', { name: 'Close help' }).click();
  const colour = control(page, kEdit, 1023);
  await expectEqual('the edit dialog shows A-DOOR', () => control(page, kEdit, 1025).inputValue(), 'A-DOOR');
  await colour.click();
  await dialog(page, kEdit).getByRole('option', { name: 'Red', exact: true }).click();
  await expectEqual('the colour combo shows Red', async () => (await colour.textContent()).trim(), 'Red');
  await screenshot(page, work, 'edit-layer-dialog.png');
  await control(page, kEdit, 1).click();
  await waitForNoDialog(page, kEdit);
  await expectEqual('the mapping of Door has colour 1', () => colourOf('Door'), '1');

  // Edit: A-GLAZ from the colour dialog, index colour 140.
  await (await row(mappings, 'window')).dblclick();
  await waitForDialog(page, kEdit);
  await expectEqual('a double-click edits A-GLAZ', () => control(page, kEdit, 1025).inputValue(), 'A-GLAZ');
  await colour.click();
  await dialog(page, kEdit).getByRole('option', { name: 'Select Colour...', exact: true }).click();
  await waitForDialog(page, 'color');
  await dialog(page, 'color').locator('[data-index="140"]').click();
  await dialog(page, 'color').locator('[data-id="1"]').click();
  await waitForNoDialog(page, 'color');
  await expectEqual('the colour combo shows the chosen colour', async () => (await colour.textContent()).trim(), 'Colour 140');
  await control(page, kEdit, 1).click();
  await waitForNoDialog(page, kEdit);
  await expectEqual('the mapping of window has colour 140', () => colourOf('window'), '140');

  // Every mapping with its target's properties, in any order (the list is sorted by target).
  const allRows = async () => (await rowTexts(mappings)).map((cells) => cells.join('|')).sort();
  await expectEqual('every mapping with its target\'s properties', allRows, [
    'wall|A-WALL|7|Continuous|0.50 mm|0|ByColor',
    'Door|A-DOOR|1|DASHED|Default|0|ByColor',
    'window|A-GLAZ|140|Continuous|0.18 mm|0|ByColor',
    'furniture|I-FURN|30|Continuous|0.18 mm|0|ByColor',
    'text|A-ANNO|2|Continuous|0.13 mm|0|ByColor',
    '0|0|7|Continuous|Default|0|ByColor',
    'Defpoints|Defpoints|7|Continuous|Default|0|ByColor',
    'old-dims|OLD-DIMS|7|Continuous|0.50 mm|0|ByColor',
  ].sort());
  await screenshot(page, work, 'main-dialog.png');

  // Save: the file dialog in save mode, in the drawing's folder, a typed name.
  await mainButton(1005).click();
  const saveBox = dialog(page, 'file');
  await saveBox.waitFor();
  await expectEqual('the save dialog starts in the drawing\'s folder',
    () => saveBox.getByRole('textbox', { name: 'Folder' }).inputValue(), path.dirname(mappingFile));
  await saveBox.getByRole('textbox', { name: 'File name' }).fill(path.basename(mappingFile));
  await saveBox.locator('[data-id="1"]').click();
  await saveBox.waitFor({ state: 'detached' });
  await eventually('Save is done', () => isEnabled(mainButton(1005)), (enabled) => !enabled);
  check('the mapping file is written', fs.existsSync(mappingFile), fs.readdirSync(work).join(', '));

  // Translate: a message says what was done, the dialog closes and the
  // drawing view shows the target layers only.
  await mainButton(1033).click();
  const summary = dialog(page, 'message');
  await summary.waitFor();
  check('the summary counts the translated layers', /Translated \d+ layers: [\d,]+ objects moved/.test(await summary.textContent()),
    await summary.textContent());
  await summary.getByRole('button', { name: 'OK' }).click();
  await waitForNoDialog(page, kMain);
  await eventually('the drawing view shows the targets and no source',
    () => shownLayers(page),
    (shown) => kTargets.every((t) => shown.includes(t)) && !kSources.some((s) => shown.includes(s)));
  await expectEqual('the page shows the drawing modified', () => page.getByLabel('Modified', { exact: true }).isVisible(), true);
  await screenshot(page, work, 'drawing-after-translation.png');

  // Close drawing: the question about unsaved changes; Yes saves and the session ends.
  await page.getByRole('button', { name: 'Close drawing' }).click();
  const message = dialog(page, 'message');
  await message.waitFor();
  check('the message asks about the changes', (await message.textContent()).includes('plan.dxf'), await message.textContent());
  await message.getByRole('button', { name: 'Yes' }).click();
  await page.getByRole('alert').filter({ hasText: 'The session has ended' }).waitFor();
  const { code } = await host.exit;
  check('brimlo ends with status 0', code === 0, `exit ${code}`);

  const saved = runPython(path.join(here, 'check_saved.py'), [plan, mappingFile]);
  process.stdout.write(saved.output);
  check('ezdxf reads the translation', saved.code === 0, `check_saved.py exit ${saved.code}`);
});
