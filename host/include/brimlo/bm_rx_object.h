// bm_rx_object.h - run-time class descriptions and the root of host objects.
#pragma once

/// Describes one class; classes form a single-inheritance tree.
class BmRxClass {
 public:
  BmRxClass(const wchar_t* name, const BmRxClass* parent) : name_(name), parent_(parent) {}
  const wchar_t* name() const { return name_; }
  const BmRxClass* myParent() const { return parent_; }
  /// True when this class is the other class or derives from it.
  bool isDerivedFrom(const BmRxClass* other) const;

 private:
  const wchar_t* name_;
  const BmRxClass* parent_;
};

class BmRxObject {
 public:
  virtual ~BmRxObject() = default;
  static BmRxClass* desc();
  virtual BmRxClass* isA() const { return desc(); }
  bool isKindOf(const BmRxClass* cls) const { return isA()->isDerivedFrom(cls); }
};

/// Declares desc(), isA() and cast() of a host class.
#define BMRX_DECLARE_MEMBERS(Class)                                                                \
 public:                                                                                           \
  static BmRxClass* desc();                                                                        \
  BmRxClass* isA() const override { return desc(); }                                              \
  static Class* cast(BmRxObject* object) {                                                         \
    return object && object->isKindOf(desc()) ? static_cast<Class*>(object) : nullptr;             \
  }                                                                                                \
  static const Class* cast(const BmRxObject* object) {                                             \
    return object && object->isKindOf(desc()) ? static_cast<const Class*>(object) : nullptr;       \
  }

#define BMRX_DEFINE_MEMBERS(Class, Parent)                                                         \
  BmRxClass* Class::desc() {                                                                       \
    static BmRxClass cls(L## #Class, Parent::desc());                                              \
    return &cls;                                                                                   \
  }
