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

constexpr wchar_t kCommandGroup[] = L"BmStratmap";

BmEdCommandStack* CommandStack() {
  return BmEdCommandStack::cast(bmrxSysRegistry()->at(L"BRIM_REGISTERED_COMMANDS"));
}

BmRxDynamicLinker* DynamicLinker() { return BmRxDynamicLinker::cast(bmrxSysRegistry()->at(L"DynamicLinker")); }

BmRx::AppRetCode InitModule(void* appPacket) {
  // The resources come first, because the command's local name below is read from them. On failure
  // nothing has been registered yet.
  if (!LoadModuleResources()) return BmRx::kRetError;

  // The registry lookup may give null, and the linker step is then skipped without failing the
  // load.
  if (BmRxDynamicLinker* linker = DynamicLinker()) linker->unlockApplication(appPacket);
  // The new object is not kept here: its constructor links it into the class library's own list of
  // extension modules.
  if (AfxInitExtensionModule(g_stratmapModule, BmThisModule())) new CDynLinkLibrary(g_stratmapModule);
  if (BmRxDynamicLinker* linker = DynamicLinker()) linker->registerAppMDIAware(appPacket);

  if (BmEdCommandStack* commands = CommandStack()) {
    // The command has a fixed global name, STRATMAP, and a local name taken from the resource
    // library.
    CString localName = LoadResourceString(22);
    (void)commands->addCommand(kCommandGroup, L"STRATMAP", localName, 0, StratmapCommand, nullptr, -1,
                               BmRxResourceInstance::empty, nullptr);
  }
  DeclareReportColumns();
  return BmRx::kRetOK;
}

BmRx::AppRetCode UnloadModule() {
  // The command group goes before the resource library is freed, so the command cannot be started
  // without its texts.
  if (BmEdCommandStack* commands = CommandStack()) (void)commands->removeGroup(kCommandGroup);
  FreeModuleResources();
  return BmRx::kRetOK;
}

BmRx::AppRetCode DefineScriptFunctions() {
  // The table ends at an entry with an empty name. An entry's index serves as its function code,
  // and a body is registered only when the host accepted the definition.
  for (int i = 0; g_scriptFunctions[i].m_name[0] != 0; ++i)
    if (bmedDefun(g_scriptFunctions[i].m_name, static_cast<short>(i)) == RTNORM)
      bmedRegFunc(g_scriptFunctions[i].m_body, i);
  return BmRx::kRetOK;
}

BmRx::AppRetCode UndefineScriptFunctions() {
  // The codes must be the same indexes that DefineScriptFunctions used, so both loops walk the
  // table alike.
  for (int i = 0; g_scriptFunctions[i].m_name[0] != 0; ++i) bmedUndef(g_scriptFunctions[i].m_name, static_cast<short>(i));
  return BmRx::kRetOK;
}

}  // namespace

// C linkage and default visibility keep the plain name exported, so that the host can look it up.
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
    // Only a failed initialisation is reported as an error; an exception during any other message
    // is swallowed and answered with kRetOK.
    return message == BmRx::kInitAppMsg ? BmRx::kRetError : BmRx::kRetOK;
  }
}
