// settings_store.cpp - the six settings in the user's host profile: read
// when the main dialog opens, seeded with the defaults on first use.
#include "brimlo/bm_db_database.h"
#include "brimlo/bm_registry.h"
#include "dialogs/stratmap.h"

namespace {

/// 8,192 bytes: the profile name with its terminator.
constexpr DWORD kProfileNameChars = 4096;
wchar_t g_profileName[kProfileNameChars];

struct StoredSetting {
  const wchar_t* name;
  unsigned int CStratmap::*member;
};
constexpr StoredSetting kSettings[] = {
    {L"ViewLayers", &CStratmap::m_viewLayers},
    {L"ColorBylayer", &CStratmap::m_colorBylayer},
    {L"LtypeBylayer", &CStratmap::m_ltypeBylayer},
    {L"TransparencyBylayer", &CStratmap::m_transparencyBylayer},
    {L"TransBlocks", &CStratmap::m_transBlocks},
    {L"WriteLog", &CStratmap::m_writeLog},
};

CString ProductRootKey() { return bmdbHostApplicationServices()->getRegistryProductRootKey(); }

/// Whether the main dialog's data was ever stored for this profile.
bool SettingsKeyExists() {
  CString path = ProductRootKey() + L"\\Profiles\\" + GetCurrentProfileName() + L"\\Dialogs\\BmStratmap";
  HKEY key = nullptr;
  (void)bmRegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
  if (!key) return false;
  (void)bmRegCloseKey(key);
  return true;
}

}  // namespace

const wchar_t* GetCurrentProfileName() {
  g_profileName[0] = L'\0';
  CString path = ProductRootKey() + L"\\Profiles";
  HKEY key = nullptr;
  if (bmRegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return g_profileName;
  DWORD type = REG_NONE;
  DWORD bytes = sizeof(g_profileName);
  LSTATUS status = bmRegQueryValueEx(key, L"", nullptr, &type, reinterpret_cast<BYTE*>(g_profileName), &bytes);
  // A value that fills the buffer exactly may come without its terminator.
  g_profileName[kProfileNameChars - 1] = L'\0';
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) g_profileName[0] = L'\0';
  (void)bmRegCloseKey(key);
  return g_profileName;
}

void CStratmap::LoadSettings() {
  if (SettingsKeyExists()) {
    for (const StoredSetting& setting : kSettings) {
      DWORD value = 0;
      if (GetDialogData(setting.name, value)) this->*setting.member = value;
    }
  } else {
    for (const StoredSetting& setting : kSettings) (void)SetDialogData(setting.name, this->*setting.member);
  }
}
