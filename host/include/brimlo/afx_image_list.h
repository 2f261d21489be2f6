// afx_image_list.h - CImageList: pictures of one size for list views.
#pragma once

#include "brimlo/afx_collections.h"
#include "brimlo/win_user.h"

struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020

struct IMAGEINFO {
  void* hbmImage = nullptr;
  void* hbmMask = nullptr;
  int Unused1 = 0, Unused2 = 0;
  RECT rcImage;  ///< (0, 0, cx, cy)
};

class CImageList : public CObject {
 public:
  CImageList() = default;
  ~CImageList() override;  ///< deletes a list still attached

  HIMAGELIST m_hImageList = nullptr;
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }
  static CImageList* FromHandle(HIMAGELIST handle);

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  BOOL DeleteImageList();
  /// Appends a copy of the icon scaled to the list's size; its index, -1 on failure.
  int Add(HICON hIcon);
  BOOL Remove(int nImage);
  int GetImageCount() const;
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
  /// The list's picture size.
  BOOL GetIconSize(int* cx, int* cy) const;
  /// A copy of a picture as an icon (the caller destroys it).
  HICON ExtractIcon(int nImage);
};
