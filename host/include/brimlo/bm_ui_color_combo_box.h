// bm_ui_color_combo_box.h - the true-colour box: BYLAYER, BYBLOCK, the seven
// standard colours, the host's recently used colours and an entry that opens
// the host's colour dialog (an index colour 1 to 255 or an RGB colour).
#pragma once

#include "brimlo/bm_cm_color.h"
#include "brimlo/kv_ui_combo_box.h"

class CBmUiTrueColorComboBox : public CBmUiComboBox {
 public:
  ~CBmUiTrueColorComboBox() override;

  /// Fills the box: BYLAYER and BYBLOCK (when used), red to white, the
  /// recently used colours, and "Select Colour...".
  void AddItems();
  /// Makes color a recently used colour and gives the index of its entry
  /// (adding one when the box has none); CB_ERR for BYLAYER or BYBLOCK when
  /// the box does not offer them.
  int AddColorToMRU(const BmCmColor& color);
  /// The colour of the selected entry; with none selected, the colour last
  /// chosen (colour 7 at first).
  BmCmColor GetCurrentItemColor() const;
  /// Selects the entry of color (AddColorToMRU); FALSE when it cannot be shown.
  BOOL SetCurrentItemColor(const BmCmColor& color);

  /// Choosing "Select Colour..." opens the colour dialog from the current
  /// colour: its colour is selected, or the previous entry again when it
  /// was cancelled. The dialog then hears of the selection change.
  BOOL OnSelChangeReflect();

 protected:
  /// Keeps the colour shown when the selection is set by program too, so
  /// that the colour dialog starts from it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  int FindColor(const BmCmColor& color) const;
  int ChooseEntry() const;
  void InsertRecent();

  BmCmColor last_ = BmCmColor(BmCm::kByACI);
};
