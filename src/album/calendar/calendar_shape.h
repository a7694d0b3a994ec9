#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "album/calendar/planner_calendar.h"
#include "album/shapes/fileless_shared.h"
#include "engine/shapes/dtp_effect_shape.h"
#include "foundation/util/ccp_item.h"

namespace album {

class TDocument;
class TPage;

// A month calendar on a page. It owns a calendar component that keeps the content and draws
// it; the shape lays the component out at the page's print resolution and resamples the
// picture into its box. It keeps itself inside the page margins and out of logical pages the
// customer may not edit.
class TCalendarShape : public engine::TdtpEffectShape,
                       public TFilelessShared,
                       public foundation::ICCPItem {
 public:
  static constexpr const char* kClassName = "TCalendarShape";

  TCalendarShape();
  const char* ClassName() const override { return kClassName; }

  const TPlannerCalendar& Calendar() const { return FCalendar; }

  // Content. The setters of Year, Month, ShowWeeks, the title switches and the caption colours
  // keep the old value when the calendar refuses the new one (month 13, year 0).
  int GetYear() const { return FCalendar.Year(); }
  void SetYear(int value);
  int GetMonth() const { return FCalendar.Month(); }
  void SetMonth(int value);
  bool GetShowWeeks() const { return FCalendar.ShowWeeks(); }
  void SetShowWeeks(bool value);
  bool GetShowYearInLabel() const { return FCalendar.showYearInLabel(); }
  void SetShowYearInLabel(bool value);
  bool GetShowMonthInLabel() const { return FCalendar.showMonthInLabel(); }
  void SetShowMonthInLabel(bool value);
  platform::TColor GetCaptionColor() const { return FCalendar.CaptionColor(); }
  void SetCaptionColor(platform::TColor value);
  platform::TColor GetCaptionTextColor() const { return FCalendar.CaptionTextColor(); }
  void SetCaptionTextColor(platform::TColor value);
  TNumPos GetPosNum() const { return FCalendar.PosNum(); }
  void SetPosNum(TNumPos value);
  bool GetShowCaselles() const { return FCalendar.showcaselles(); }
  void SetShowCaselles(bool value);
  // Names joined by CR, Monday and January first; setting takes one name a line (CR, LF or
  // CR LF), missing lines empty the names.
  std::string GetDayNames() const;
  void SetDayNames(const std::string& text);
  std::string GetMonthNames() const;
  void SetMonthNames(const std::string& text);

  // Events as records "date^text^marker shape^marker colour^font colour^clip name@"; "^", "@"
  // and "%" inside texts are written as "%5E", "%40" and "%25".
  std::string GetEventsText() const;
  // Adds one event a record; existing events stay. A bad number raises EConvertError, keeping
  // the events of the records before it.
  void SetEventsText(const std::string& text);
  void ClearEvents();
  bool HasDateItem(platform::TDateTime date) const;
  void DeleteDateItem(platform::TDateTime date);
  // kind 0 a rectangle marker, 1 a circle, others the calendar's default; clip -1 none. A clip
  // index outside the list raises before anything changes.
  void AddEvent(platform::TDateTime date, const std::string& text, int kind,
                platform::TColor markerColor, platform::TColor fontColor, int clip);
  // No marker, the day in the calendar's weekend colour.
  void AddHoliday(platform::TDateTime date, const std::string& text, int clip);
  void GetMonthDayRange(int& first, int& last) const;
  static platform::TDateTime LastDateOfMonth(platform::TDateTime date);

  // Raises EAlbumError "No existe el directorio \"folder\"" for a missing folder.
  void MoveToFolder(const std::filesystem::path& folder);
  // Shadow, fixed and print flags of another calendar.
  void AssignShared(const TCalendarShape& other);

  // IShared: a calendar has no file, is never empty, never stretches and swaps nothing.
  bool GetStretchShape() const override { return false; }
  void SetStretchShape(bool) override {}
  bool GetFixedContent() const override { return FFixedContent; }
  void SetFixedContent(bool value) override { FFixedContent = value; }
  bool GetFixedParams() const override { return FFixedParams; }
  // Fixed parameters lock moving, resizing and rotating.
  void SetFixedParams(bool value) override;
  std::unique_ptr<TStateTemplates> GetStateTemplates(bool all) override;
  bool CanSwapContent(engine::TdtpShape*) override { return false; }
  void SwapContent(engine::TdtpShape*) override {}
  std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() override { return nullptr; }

  // ICCPItem
  void Copy() override {}
  void Cut() override;
  ICCPItem* CloneFor(foundation::ICCPDocument& document) override;

  bool HasGdiPaint() const override { return false; }
  void PaintDIB(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  void SetDocBounds(float left, float top, float width, float height) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  static constexpr float kTitleFontFactor = 0.06f;
  static constexpr float kSmallFontFactor = 0.04f;

 private:
  struct TPicture {
    platform::TBitmap32 Bitmap;
    uint64_t Version = UINT64_MAX;
  };

  TDocument* AlbumDocument() const;
  // Refresh and mark modified, unless an album is being read or filled.
  void ContentChanged();
  // Runs a change the calendar may refuse; a refused value leaves the old one.
  template <typename F>
  void TryChange(F change);
  TSelDateItem& NewEvent(platform::TDateTime date, const std::string& text);
  void ReplaceEvent(platform::TDateTime date, const std::string& text, TEventShape shape,
                    platform::TColor markerColor, platform::TColor fontColor, int clip);
  void AddEventRecord(const std::string& record);
  int PrintDpi() const;
  const platform::TBitmap32& PrintPicture(int width, int height);
  void FitFonts(int height);
  bool PlaceInside(float& left, float& top, float width, float height);
  void PlaceOnFirstEditableLogicPage(TPage& page, float width, float height);

  TPlannerCalendar FCalendar;
  bool FFixedContent = false;
  bool FFixedParams = false;
  TPicture FPrint;
  TPicture FDevice;
};

}  // namespace album
