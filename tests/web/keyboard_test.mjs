// keyboard_test.mjs - the STRATMAP dialog from the keyboard alone: the command typed, arrows and
// Home/End moving the From list's selection, Tab and Shift+Tab moving the focus (quick ones too:
// each key goes where the one before it left the focus, also what is typed), the filter box's
// Enter (the typed text must reach the host before the key), an access key and Escape opening and
// closing the settings dialog, keys in a context menu, Escape closing the main dialog.
//
// usage: node keyboard_test.mjs BRIMLO EXAMPLES_DIR WORK_DIR

import {
  check, control, copyExample, dialog, eventually, expectEqual, focusedId, menuItem, row, rowsOf, selectedNames,
  testArguments, waitForDialog, waitForNoDialog, withSession,
} from './browser_session.mjs';

const { brimlo, examples, work } = testArguments();
const plan = copyExample(examples, work);

const kMain = 'BmStratmap';
const kLayers = ['0', 'Defpoints', 'Door', 'furniture', 'old-dims', 'text', 'wall', 'window'];

await withSession({ brimlo, work, args: [plan], name: 'keyboard_test' }, async ({ page, softly }) => {
  const from = control(page, kMain, 1017);
  const commandLine = page.getByRole('textbox', { name: 'Command' });

  // The command line has the focus when the page opens.
  await eventually('the command line takes input', () => commandLine.isEnabled(), Boolean);
  await expectEqual('the command line has the focus', () => page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Command');
  await page.keyboard.type('stratmap');
  await page.keyboard.press('Enter');
  await waitForDialog(page, kMain);
  await expectEqual('From lists the drawing layers', async () => (await rowsOf(from).count()), kLayers.length);

  // A click on the first row puts the focus in the From list; keys move the selection from there.
  await (await row(from, '0')).click();
  await expectEqual('the From list has the focus', () => focusedId(page), '1017');
  for (const [key, selected] of [
    ['ArrowDown', ['Defpoints']],
    ['ArrowDown', ['Door']],
    ['ArrowUp', ['Defpoints']],
    ['End', ['window']],
    ['Home', ['0']],
    ['Shift+ArrowDown', ['0', 'Defpoints']],
    ['Shift+ArrowDown', ['0', 'Defpoints', 'Door']],
    ['ArrowDown', ['furniture']],
  ]) {
    await page.keyboard.press(key);
    await expectEqual(`${key} selects ${selected.join(', ')}`, () => selectedNames(from), selected);
  }

  // Quick keys, sent without waiting for the host: each moves on from where the one before left the
  // focus, as the same keys pressed one at a time do.
  const order = ['1017'];
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.press('Tab');
    order.push(await eventually(`Tab ${i + 1} moves the focus`, () => focusedId(page), (id) => id !== order[i]));
  }
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.press('Shift+Tab');
    await expectEqual(`Shift+Tab ${i + 1} goes back`, () => focusedId(page), order[4 - i]);
  }
  for (const [keys, expected] of [[['Tab', 'Tab', 'Tab'], order[3]], [['Shift+Tab', 'Shift+Tab', 'Shift+Tab'], order[0]],
    [['Tab', 'Tab', 'Tab', 'Tab', 'Tab'], order[5]], [['Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab', 'Shift+Tab'], order[0]]]) {
    for (const key of keys) await page.keyboard.press(key);
    await softly(`${keys.length} quick ${keys[0]}`, () => expectEqual(`${keys.length} quick ${keys[0]} keys move ${keys.length} steps`,
      () => focusedId(page), expected));
  }
  // Tab and typing at once: the text goes to the filter box, not to the list the Tab left.
  await expectEqual('back in the From list', () => focusedId(page), '1017');
  await page.keyboard.press('Tab');
  await page.keyboard.type('do');
  await softly('typing after a quick Tab', () => expectEqual('the typing lands in the filter box',
    () => control(page, kMain, 1022).inputValue(), 'do'));
  await page.keyboard.press('Shift+Tab');
  await expectEqual('back in the From list again', () => focusedId(page), '1017');
  await expectEqual('the From selection stayed', () => selectedNames(from), ['furniture']);

  // Tab goes on to the filter box (labels and group boxes are no tab stops), Shift+Tab back.
  await page.keyboard.press('Tab');
  await expectEqual('Tab moves the focus to the filter box', () => focusedId(page), '1022');
  await page.keyboard.press('Shift+Tab');
  await expectEqual('Shift+Tab moves it back to the From list', () => focusedId(page), '1017');
  await page.keyboard.press('Tab');
  await expectEqual('Tab again', () => focusedId(page), '1022');

  // Enter in the filter box selects the matching layers instead of pressing Translate.
  await control(page, kMain, 1022).fill('');
  await page.keyboard.type('w*');
  await page.keyboard.press('Enter');
  await eventually('Enter in the filter box adds wall and window to the selection', () => selectedNames(from),
    (names) => names.includes('wall') && names.includes('window') && !names.includes('Door'));
  check('the dialog stays open', await dialog(page, kMain).isVisible());

  // Alt and the access key of "Settin&gs..." opens the settings; Escape closes only them.
  await page.keyboard.press('Alt+g');
  await waitForDialog(page, 'BmStratmap:Settings');
  await page.keyboard.press('Escape');
  await waitForNoDialog(page, 'BmStratmap:Settings');
  check('Escape closed only the settings dialog', await dialog(page, kMain).isVisible());
  await expectEqual('the focus is back in the main dialog', () => page.evaluate(
    () => document.activeElement?.closest('[role="dialog"]')?.getAttribute('data-dialog') ?? null), kMain);

  // The dialog opens its context menus for a right-click on a list (the menu key opens none there);
  // once open, End, the arrows and Home move in it and an access key chooses.
  await (await row(from, 'wall')).click();
  await expectEqual('back in the From list', () => focusedId(page), '1017');
  await (await row(from, 'wall')).click({ button: 'right' });
  await menuItem(page, 32782).waitFor();
  await page.mouse.move(1, 1); // no item under the pointer, which would take the focus
  const activeCommand = () => page.evaluate(() => document.activeElement?.dataset.command ?? null);
  for (const [key, command] of [['End', '32790'], ['ArrowUp', '32783'], ['Home', '32782']]) {
    await page.keyboard.press(key);
    await softly(`${key} in the menu`, () => expectEqual(`${key} reaches ${command}`, activeCommand, command));
  }
  await page.keyboard.press('a'); // the access key of "Select &all"
  await page.locator('[role="menu"]').waitFor({ state: 'detached' });
  await expectEqual('Select all selects every layer', () => selectedNames(from), kLayers);

  // Escape in the main dialog is its Cancel; the command line takes the keys again.
  await page.keyboard.press('Escape');
  await waitForNoDialog(page, kMain);
  await eventually('the command line takes input again', () => commandLine.isEnabled(), Boolean);
  await expectEqual('the command line has the focus again', () => page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Command');
});
