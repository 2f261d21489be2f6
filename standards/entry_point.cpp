// entry_point.cpp - the standards module's entry: loading its resource
// library, registering the CHECKSTANDARDS command and defining the function
// of that name in each drawing.
#include "brimlo/bm_ed_script.h"
#include "brimlo/bm_rx_modules.h"
#include "entry/resource_access.h"
#include "standards/check_standards.h"
#include "standards/layer_check.h"

namespace {

// Answers the host's messages to the module. Loading brings in the string resources, declares the
// report column and registers the command; unloading takes the command group away and frees the
// resources. The script function belongs to a drawing instead, so it is defined and undefined with
// each drawing's own load and unload messages.
constexpr wchar_t kCommandGroup[] = L"BmStd";
constexpr wchar_t kName[] = L"CHECKSTANDARDS";
constexpr UINT kLocalName = 1;
constexpr short kFunctionCode = 0;

BmEdCommandStack* CommandStack() { return BmEdCommandStack::cast(bmrxSysRegistry()->at(L"BRIM_REGISTERED_COMMANDS")); }

BmRx::AppRetCode InitModule() {
  // Comes first because the report column and the command's local name are both read from these
  // resources; without them the load fails.
  if (!LoadModuleResources()) return BmRx::kRetError;
  DeclareReportColumn();
  if (BmEdCommandStack* commands = CommandStack()) {
    CString localName = LoadResourceString(kLocalName);
    (void)commands->addCommand(kCommandGroup, kName, localName, 0, CheckStandardsCommand, nullptr, -1,
                               BmRxResourceInstance::empty, nullptr);
  }
  return BmRx::kRetOK;
}

BmRx::AppRetCode UnloadModule() {
  // The command goes before the resources, since running it needs their strings.
  if (BmEdCommandStack* commands = CommandStack()) (void)commands->removeGroup(kCommandGroup);
  FreeModuleResources();
  return BmRx::kRetOK;
}

BmRx::AppRetCode DefineFunction() {
  // The code ties the name to the C++ function, so the function is registered only once the name
  // is defined, and under the same code.
  if (bmedDefun(kName, kFunctionCode) == RTNORM) bmedRegFunc(CheckStandardsFunction, kFunctionCode);
  return BmRx::kRetOK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) BmRx::AppRetCode bmrxEntryPoint(BmRx::AppMsgCode message, void*) {
  // Nothing thrown inside the module may reach the host.
  try {
    switch (message) {
      case BmRx::kInitAppMsg:
        return InitModule();
      case BmRx::kUnloadAppMsg:
        return UnloadModule();
      case BmRx::kLoadDwgMsg:
        return DefineFunction();
      case BmRx::kUnloadDwgMsg:
        (void)bmedUndef(kName, kFunctionCode);
        return BmRx::kRetOK;
      default:
        return BmRx::kRetOK;
    }
  } catch (...) {
    // Only a failed initialisation is reported as an error; an exception during another message is
    // still answered with OK.
    return message == BmRx::kInitAppMsg ? BmRx::kRetError : BmRx::kRetOK;
  }
}
