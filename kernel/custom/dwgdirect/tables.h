// The named tables of the exchange model: layers, registered applications, line types with their
// dashes, and text styles. The root keeps each table by upper-cased name.
#pragma once

#include <vector>

#include "kernel/basic/point2d.h"
#include "kernel/custom/dwgdirect/color.h"
#include "kernel/custom/dwgdirect/symref.h"
#include "libs/velkdwg/records.h"

struct SurfaceRecord;

class CLayer : public CNamedBasic {
public:
    enum : uint32_t {
        kOn = 1u << 0,
        kLocked = 1u << 1,
        kFrozen = 1u << 2,
        kBit3 = 1u << 3,
        kBit4 = 1u << 4,
        kShow3d = 1u << 5,
        kSnapTo = 1u << 6,
        kDefault = 1u << 7
    };

    explicit CLayer(CRoot* root);
    CLayer(const char* name, DwgHandle lineType, CRoot* root, DwgHandle handle);
    CLayer(const char* name, const char* description, DwgHandle lineType, DwgHandle second,
           const CColor& color, int32_t lineWeight, uint32_t flags, CRoot* root, DwgHandle handle);
    CLayer(const velkdwg::LayerRecord& record, CRoot* root);
    ~CLayer() override;

    int32_t GetType() const override { return kDwgLayer; }
    void Dump(TagWriter* w) const override;
    void Load() override;
    void Save() const override;
    void Release() override;

    uint32_t GetFlags() const { return flags; }
    bool IsOn() const { return flags & kOn; }
    void SetOn(bool on) { flags = on ? flags | kOn : flags & ~kOn; }
    bool IsLocked() const { return flags & kLocked; }
    void SetLocked(bool on) { flags = on ? flags | kLocked : flags & ~kLocked; }
    bool IsSnapTo() const { return flags & kSnapTo; }
    void SetSnapTo(bool on) { flags = on ? flags | kSnapTo : flags & ~kSnapTo; }
    bool IsShow3d() const { return flags & kShow3d; }
    void SetShow3d(bool on) { flags = on ? flags | kShow3d : flags & ~kShow3d; }
    const CColor& GetColor() const { return color; }
    void SetColor(const CColor& c) { color = c; }
    int32_t GetLineWeight() const { return lineWeight; }
    const char* GetDescription() const { return description; }
    DwgHandleRef& GetLineTypeRef() { return lineType; }
    const DwgHandleRef& GetLineTypeRef() const { return lineType; }
    DwgHandle GetSecondHandle() const { return secondRef.GetHandle(); }
    void CheckDefault();
    SurfaceRecord* GetSurface();
    void SetSurface(const SurfaceRecord* surface);
    CLayer* CopyTo(CRoot* other, DwgHandle handle) const;
    velkdwg::LayerRecord* ToRecord() const;

private:
    SurfaceRecord* surface = nullptr;
    uint32_t flags = kOn | kBit3;
    char* description = nullptr;
    DwgHandleRef lineType;
    DwgHandleRef secondRef;
    CColor color;
    int32_t lineWeight = -3;
};

class CRegApp : public CNamedBasic {
public:
    explicit CRegApp(CRoot* root) : CNamedBasic("", root, 0) { }
    CRegApp(const char* name, CRoot* root, DwgHandle handle) : CNamedBasic(name, root, handle) { }
    int32_t GetType() const override { return kDwgRegApp; }
    void Dump(TagWriter* w) const override;
    void Load() override;
    void Save() const override;
};

class CLineTypeDashInfo {
public:
    ~CLineTypeDashInfo() { delete[] Text; }
    double length = 0;
    char* Text = nullptr;
    DwgHandleRef ShapeStyle;
    int16_t shapeNr = 0;
    bool uscOriented = false;
    double scale = 0;
    double rotation = 0;
    CPoint2D offset {0, 0};
};

class CLineType : public CNamedBasic {
public:
    enum Kind {
        kReal = 0,
        kByLayer = 1,
        kByBlock = 2
    };

    explicit CLineType(CRoot* root);
    CLineType(const char* name, const char* description, double length, CRoot* root,
              DwgHandle handle);
    CLineType(const velkdwg::LineTypeRecord& record, CRoot* root);
    ~CLineType() override;

    int32_t GetType() const override { return kDwgLineType; }
    void Dump(TagWriter* w) const override;
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    void Release() override;

    void SetKindFromName();
    int GetKind() const { return kind; }
    const char* GetDescription() const { return description; }
    double GetLength() const { return length; }
    const std::vector<CLineTypeDashInfo*>& GetDashes() const { return dashes; }
    void AddDash(double length, const char* text, CRoot* in, DwgHandle style, int16_t shapeNr,
                 bool uscOriented, double scale, double rotation, double x, double y);
    void AddDash(double length);
    void GetPattern(int32_t* count, const double** lengths, double* total);
    CLineType* CopyTo(CRoot* other, DwgHandle handle) const;
    velkdwg::LineTypeRecord* ToRecord() const;

private:
    std::vector<CLineTypeDashInfo*> dashes;
    char* description;
    double length = 0;
    int32_t patternCount = 0;
    double* patternLengths = nullptr;
    double patternTotal = 0;
    int kind = kReal;
};

class TrueTypeFontInfo {
public:
    TrueTypeFontInfo() = default;
    TrueTypeFontInfo(const char* face, bool bold, bool italic, int32_t charSet, int32_t pitch);
    explicit TrueTypeFontInfo(const velkdwg::FontRecord& record);
    TrueTypeFontInfo(const TrueTypeFontInfo& o);
    TrueTypeFontInfo& operator=(const TrueTypeFontInfo&) = delete;
    ~TrueTypeFontInfo() { delete[] faceName; }
    void Load();
    void Save() const;

    char* faceName = nullptr;
    bool bold = false;
    bool italic = false;
    int32_t charSet = 0;
    int32_t pitchAndFamily = 0;
};

class CStyle : public CNamedBasic {
public:
    explicit CStyle(CRoot* root);
    CStyle(const char* name, const char* fontFile, const char* face, bool bold, bool italic,
           int32_t charSet, int32_t pitch, CRoot* root, DwgHandle handle);
    CStyle(const char* name, const char* fontFile, const char* bigFontFile, double first,
           double second, TrueTypeFontInfo* font, uint32_t styleFlags, double angle, CRoot* root,
           DwgHandle handle);
    CStyle(const velkdwg::TextStyleRecord& record, CRoot* root);
    ~CStyle() override;

    int32_t GetType() const override { return kDwgStyle; }
    void Dump(TagWriter* w) const override;
    uint32_t GetMemSize() const override;
    void Load() override;
    void Save() const override;
    void Release() override;

    const char* GetFontFileName() const { return fontFileName; }
    const char* GetBigFontFileName() const { return bigFontFileName; }
    double GetFirstSize() const { return firstSize; }
    double GetSecondSize() const { return secondSize; }
    uint32_t GetStyleFlags() const { return styleFlags; }
    double GetAngle() const { return angle; }
    const TrueTypeFontInfo* GetTrueType() const { return trueType; }
    CStyle* CopyTo(CRoot* other, DwgHandle handle) const;
    velkdwg::TextStyleRecord* ToRecord() const;

private:
    char* fontFileName = nullptr;
    char* bigFontFileName = nullptr;
    double firstSize = 1.0;
    double secondSize = 0;
    uint32_t styleFlags = 0;  // bits 0..3
    double angle = 0;
    TrueTypeFontInfo* trueType = nullptr;
};
