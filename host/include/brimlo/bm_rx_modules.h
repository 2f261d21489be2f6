// bm_rx_modules.h - what a module sees of the host's module services: the
// entry point's messages, the system registry with the dynamic linker and the
// command stack, and the resource-library loader.
#pragma once

#include "brimlo/bm_rx_object.h"
#include "brimlo/brim_status.h"
#include "brimlo/win_types.h"

namespace BmRx {
/// Messages of a module's entry point.
enum AppMsgCode : unsigned int {
  kNullMsg = 0,
  kInitAppMsg = 1,     ///< the module was loaded
  kUnloadAppMsg = 2,   ///< the module is about to be unloaded
  kLoadDwgMsg = 3,     ///< a drawing was opened (it is the current drawing)
  kUnloadDwgMsg = 4,   ///< the current drawing is about to close
};
enum AppRetCode : int { kRetOK = 0, kRetError = 3 };
}  // namespace BmRx

/// The entry point every module exports with C linkage under this name.
using BmRxEntryPointFunc = BmRx::AppRetCode (*)(BmRx::AppMsgCode message, void* appPacket);
#define BMRX_ENTRY_POINT_NAME "bmrxEntryPoint"

/// A command body or a module function without arguments.
using BmRxFunctionPtr = void (*)();

/// Named host services; a module looks them up by name and checks the class.
class BmRxDictionary : public BmRxObject {
  BMRX_DECLARE_MEMBERS(BmRxDictionary)

 public:
  /// The object registered under that name, or null.
  virtual BmRxObject* at(const wchar_t* key) const = 0;
};

/// The host's system registry: "DynamicLinker", "BRIM_REGISTERED_COMMANDS".
BmRxDictionary* bmrxSysRegistry();

/// Loading state of modules.
class BmRxDynamicLinker : public BmRxObject {
  BMRX_DECLARE_MEMBERS(BmRxDynamicLinker)

 public:
  /// A locked module stays loaded until the host exits; unlocked, the host
  /// may unload it on request. Modules start locked.
  virtual bool lockApplication(void* appPacket) const = 0;
  virtual bool unlockApplication(void* appPacket) const = 0;
  virtual bool isApplicationLocked(const wchar_t* moduleName) const = 0;
  /// Declares that the module works with several open drawings.
  virtual bool registerAppMDIAware(void* appPacket) const = 0;
};

/// The resource instance commands are registered with; empty means the
/// host's own resources.
class BmRxResourceInstance {
 public:
  static const BmRxResourceInstance empty;
  BmRxResourceInstance() = default;
  explicit BmRxResourceInstance(HINSTANCE instance) : instance_(instance) {}
  HINSTANCE instance() const { return instance_; }

 private:
  HINSTANCE instance_ = nullptr;
};

class BmEdUIContext;

namespace BmRx {
/// Command flags; 0 is a plain modal command.
enum CommandFlags : int { kModal = 0, kTransparent = 1, kUsePickSet = 2, kRedraw = 4, kNoUndoMarker = 0x800 };
}  // namespace BmRx

/// One registered command.
class BmEdCommand : public BmRxObject {
  BMRX_DECLARE_MEMBERS(BmEdCommand)

 public:
  virtual const wchar_t* globalName() const = 0;
  virtual const wchar_t* localName() const = 0;
  virtual const wchar_t* groupName() const = 0;
  virtual int commandFlags() const = 0;
  virtual void commandUndef(bool undefIt) = 0;
};

/// The host's commands, in groups.
class BmEdCommandStack : public BmRxObject {
  BMRX_DECLARE_MEMBERS(BmEdCommandStack)

 public:
  /// Adds a command to a group (made when new). eDuplicateKey when the
  /// group holds a command of that global or local name already;
  /// eInvalidInput for empty names or a null body.
  virtual Brim::ErrorStatus addCommand(const wchar_t* groupName, const wchar_t* globalName, const wchar_t* localName,
                                       int commandFlags, BmRxFunctionPtr body, BmEdUIContext* uiContext = nullptr,
                                       int functionCode = -1,
                                       const BmRxResourceInstance& resourceInstance = BmRxResourceInstance::empty,
                                       BmEdCommand** command = nullptr) = 0;
  /// Removes a group and its commands; eKeyNotFound when there is none.
  virtual Brim::ErrorStatus removeGroup(const wchar_t* groupName) = 0;
  virtual BmEdCommand* lookupGlobalCmd(const wchar_t* globalName) const = 0;
  virtual BmEdCommand* lookupLocalCmd(const wchar_t* localName) const = 0;
};

/// Resource libraries of modules.
class BmUtResource {
 public:
  /// Loads a resource library by file name: next to the module that is
  /// asking first, then along the host's module path. A name with a folder
  /// is loaded from there only. Null when not found or not a resource
  /// library.
  static HINSTANCE loadDll(const wchar_t* fileName, int reserved1 = 0, int reserved2 = 0);
  /// Releases a library that loadDll returned.
  static bool freeDll(HINSTANCE instance);
};
