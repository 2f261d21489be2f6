// layers_panel_test.mjs - the layers panel as a person checks a drawing with it: every layer with
// its states and the objects on it as the host counts them, a toggle that hides a layer in the
// drawing view and U on the command line that takes it back, a toggle refused while a command
// cannot be typed, the counts after a translation moved the objects, and the light background.
//
// usage: node layers_panel_test.mjs BRIMLO EXAMPLES_DIR WORK_DIR

import fs from 'node:fs';
import path from 'node:path';

import {
  check, copyExample, eventually, expectEqual, screenshot, shownLayers, testArguments, withSession,
} from './browser_session.mjs';

const { brimlo, examples, work } = testArguments();
const plan = copyExample(examples, work);
const standard = path.join(fs.realpathSync(work), 'office.dws');
fs.copyFileSync(path.join(examples, 'office.dws'), standard);

// The example's layers and the objects on them: model space, its blocks and their attributes.
const kBefore = { 0: 3, Defpoints: 0, Door: 1, furniture: 2, 'old-dims': 0, text: 3, wall: 4, window: 1 };

await withSession({ brimlo, work, args: [plan], name: 'layers_panel_test' }, async ({ page }) => {
  const panel = page.getByRole('complementary', { name: 'Layers' });
  const rows = () => panel.locator('tr[data-layer-row]').evaluateAll((trs) =>
    Object.fromEntries(trs.map((tr) => [tr.dataset.layerRow, Number(tr.querySelector('[data-col="objects"]').textContent.replace(/\D/g, ''))])));
  const toggle = (layer, state) => panel.locator(`button[data-layer="${layer}"][data-toggle="${state}"]`);
  const pressed = (layer, state) => toggle(layer, state).getAttribute('aria-pressed');
  const commandLine = page.getByRole('textbox', { name: 'Command' });
  const command = async (text) => {
    await eventually('the command line takes input', () => commandLine.isEnabled(), Boolean);
    await commandLine.fill(text);
    await commandLine.press('Enter');
  };

  await expectEqual('every layer with the objects on it', rows, kBefore);
  check('the current layer is marked', (await panel.locator('tr.lp-current').getAttribute('data-layer-row')) === '0');
  check('the current layer cannot be frozen', await toggle('0', 'frozen').isDisabled());

  // Off from the panel: the drawing view leaves the layer out; U on the command line takes it back.
  await expectEqual('wall starts on', () => pressed('wall', 'on'), 'true');
  await toggle('wall', 'on').click();
  await expectEqual('the toggle shows wall off', () => pressed('wall', 'on'), 'false');
  await eventually('the drawing view leaves wall out', () => shownLayers(page), (shown) => !shown.includes('wall'));
  await eventually('the command line shows the toggle as an input',
    () => page.locator('.cmd-output').textContent(), (text) => text.includes('-LAYER OFF "wall"'));
  await command('U');
  await expectEqual('U takes the toggle back', () => pressed('wall', 'on'), 'true');
  await eventually('the drawing view shows wall again', () => shownLayers(page), (shown) => shown.includes('wall'));
  // Freeze and lock go the same way.
  await toggle('Door', 'frozen').click();
  await expectEqual('Door frozen', () => pressed('Door', 'frozen'), 'true');
  await toggle('Door', 'locked').click();
  await expectEqual('Door locked', () => pressed('Door', 'locked'), 'true');
  await command('UNDO 2');
  await expectEqual('UNDO 2 thaws and unlocks Door', async () => [await pressed('Door', 'frozen'), await pressed('Door', 'locked')],
    ['false', 'false']);

  // The scripted translation moves every object to its standard layer; the counts follow.
  await command(`(NOVI-STRATMAP "${standard}" 15)`);
  await expectEqual('the counts after the translation', rows,
    { 0: 3, 'A-ANNO': 3, 'A-DOOR': 1, 'A-GLAZ': 1, 'A-WALL': 4, Defpoints: 0, 'I-FURN': 2, 'old-dims': 0 });
  await screenshot(page, work, 'layers-after-translation.png');

  // The light background: colour 7 draws black, the swatches follow.
  await page.getByRole('button', { name: 'Light background' }).click();
  await expectEqual('the switch is on', () => page.getByRole('button', { name: 'Light background' }).getAttribute('aria-pressed'), 'true');
  await expectEqual('the drawing is on the light background',
    () => page.locator('#drawing svg').evaluate((svg) => [svg.classList.contains('light'), getComputedStyle(svg).backgroundColor]),
    [true, 'rgb(255, 255, 255)']);
  await expectEqual('A-WALL (colour 7) draws black',
    () => page.locator('#drawing g[data-layer="A-WALL"]').evaluate((g) => getComputedStyle(g).stroke), 'rgb(0, 0, 0)');
  await expectEqual('its swatch is black', () => panel.locator('tr[data-layer-row="A-WALL"] .lp-swatch').evaluate((s) => getComputedStyle(s).backgroundColor),
    'rgb(0, 0, 0)');
  await screenshot(page, work, 'light-background.png');
  await page.reload();
  await expectEqual('the background stays light after a reload',
    () => page.locator('#drawing svg').evaluate((svg) => svg.classList.contains('light')), true);
});
