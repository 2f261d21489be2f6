// entry_point.cpp - the module's entry: loading its resource library,
// registering the STRATMAP command and defining the script functions in each
// drawing.
#include "brimlo/afx_collections.h"
#include "brimlo/afx_module.h"
#include "brimlo/bm_ed_script.h"
#include "brimlo/bm_rx_modules.h"
#include "brimlo/win_module.h"
#include "entry/commands.h"
#include "entry/resource_access.h"
#include "entry/script_functions.h"
#include "log/report_row.h"

namespace {

AFX_EXTENSION_MODULE g_stratmapModule = {FALSE, nullptr, nullptr};

constexpr DWORD kPathChars = 1024;
constexpr wchar_t kCommandGroup[] = L"BmStratmap";

BmEdCommandStack* CommandStack() {
  return BmEdCommandStack::cast(bmrxSysRegistry()->at(L"BRIM_REGISTERED_COMMANDS"));
}

BmRxDynamicLinker* DynamicLinker() { return BmRxDynamicLinker::cast(bmrxSysRegistry()->at(L"DynamicLinker")); }

/// The resource library's file name: the module's name with its last four
/// characters (the extension and its dot) replaced by "Res.dll".
CString ResourceLibraryName(const CString& modulePath) {
  int keep = modulePath.GetLength() >= 4 ? modulePath.GetLength() - 4 : 0;
  CString path = modulePath.Left(keep) + L"Res.dll";
  int slash = path.ReverseFind(L'/');
  return slash < 0 ? path : path.Mid(slash + 1);
}

BmRx::AppRetCode InitModule(void* appPacket) {
  wchar_t modulePath[kPathChars];
  DWORD length = GetModuleFileNameW(BmThisModule(), modulePath, kPathChars);
  if (length == 0) {
    g_hResourceDll = nullptr;
    return BmRx::kRetError;
  }
  CString name = ResourceLibraryName(CString(modulePath, static_cast<int>(length)));
  g_hResourceDll = BmUtResource::loadDll(name, 0, 0);
  if (!g_hResourceDll) return BmRx::kRetError;

  if (BmRxDynamicLinker* linker = DynamicLinker()) linker->unlockApplication(appPacket);
  if (AfxInitExtensionModule(g_stratmapModule, BmThisModule())) new CDynLinkLibrary(g_stratmapModule);
  if (BmRxDynamicLinker* linker = DynamicLinker()) linker->registerAppMDIAware(appPacket);

  if (BmEdCommandStack* commands = CommandStack()) {
    CString localName = LoadResourceString(22);
    (void)commands->addCommand(kCommandGroup, L"STRATMAP", localName, 0, StratmapCommand, nullptr, -1,
                               BmRxResourceInstance::empty, nullptr);
  }
  DeclareReportColumns();
  return BmRx::kRetOK;
}

BmRx::AppRetCode UnloadModule() {
  if (BmEdCommandStack* commands = CommandStack()) (void)commands->removeGroup(kCommandGroup);
  BmUtResource::freeDll(g_hResourceDll);
  return BmRx::kRetOK;
}

BmRx::AppRetCode DefineScriptFunctions() {
  for (int i = 0; g_scriptFunctions[i].m_name[0] != 0; ++i)
    if (bmedDefun(g_scriptFunctions[i].m_name, static_cast<short>(i)) == RTNORM)
      bmedRegFunc(g_scriptFunctions[i].m_body, i);
  return BmRx::kRetOK;
}

BmRx::AppRetCode UndefineScriptFunctions() {
  for (int i = 0; g_scriptFunctions[i].m_name[0] != 0; ++i) bmedUndef(g_scriptFunctions[i].m_name, static_cast<short>(i));
  return BmRx::kRetOK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) BmRx::AppRetCode bmrxEntryPoint(BmRx::AppMsgCode message,
                                                                                  void* appPacket) {
  // Nothing thrown inside the module may reach the host.
  try {
    switch (message) {
      case BmRx::kInitAppMsg: return InitModule(appPacket);
      case BmRx::kUnloadAppMsg: return UnloadModule();
      case BmRx::kLoadDwgMsg: return DefineScriptFunctions();
      case BmRx::kUnloadDwgMsg: return UndefineScriptFunctions();
      default: return BmRx::kRetOK;
    }
  } catch (...) {
    return message == BmRx::kInitAppMsg ? BmRx::kRetError : BmRx::kRetOK;
  }
}
