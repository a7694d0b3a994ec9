/*
 * Predicts each byte from those before it with a tree of contexts that grows as the text is coded.
 * While the current context lacks the symbol, an escape is coded and the search goes on in its
 * suffix, a shorter context, with the symbols already ruled out masked. After a find the
 * frequencies are raised and NextContext moves on, extending the tree when needed. Encoder and
 * decoder must make the same updates in the same order, or their models part. Contexts link by
 * 32-bit references into FMem, 0 meaning none; an allocation that fails during an update restarts
 * the model.
 */
#include "packages/container/ppm_model.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace packages {

namespace {

// Passing this limit triggers Rescale. A step of 4 and the bonus of 4 in Rescale reach at most 124
// + 8 = 132, which fits the frequency byte.
constexpr int kMaxFreq = 124;
constexpr int kIntBits = 7, kPeriodBits = 7, kTotBits = kIntBits + kPeriodBits;
constexpr unsigned kInterval = 1u << kIntBits, kBinScale = 1u << kTotBits;
constexpr int kStateSize = 6;
// FBinSumm has 128 rows indexed by frequency - 1, so a one-symbol context must not count past
// this.
constexpr unsigned kMaxBinaryFreq = 128;
constexpr uint8_t kExpEscape[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};
constexpr uint16_t kInitBinEsc[16] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3, 0x5FFB, 0x5545,
                                      0x63D1, 0x5D9D, 0x64A1, 0x5ABC, 0x6632, 0x6051,
                                      0x68F6, 0x549B, 0x6BCA, 0x3AB0};

// Binary-context column by the suffix's symbol count - 1.
constexpr std::array<uint8_t, 256> NS2BSIndx = [] {
  // The values are even and at most 14, which leaves the low bit for FPrevSuccess: columns run
  // from 0 to 15.
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i < 6 ? 2 * i : i < 50 ? 12 : 14);
  return t;
}();

// SEE row by the count of symbols not masked - 1.
constexpr std::array<uint8_t, 256> NS2Indx = [] {
  // The last entry is 16 + ((255 - 44) >> 3) = 42, so the rows match the 43 of FSee.
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i)
    t[i] = static_cast<uint8_t>(i < 4    ? i
                                : i < 12 ? 4 + ((i - 4) >> 1)
                                : i < 44 ? 8 + ((i - 12) >> 2)
                                         : 16 + ((i - 44) >> 3));
  return t;
}();

// Field access through memcpy: the model memory is raw bytes shared by contexts and states.
uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void Store16(uint8_t* p, unsigned v) {
  uint16_t x = static_cast<uint16_t>(v);
  std::memcpy(p, &x, 2);
}
void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Context fields.
unsigned NumStats(const uint8_t* c) { return c[0] + 1u; }
// Stored less one so that 256 fits in a byte; a count of 0 cannot be expressed.
void SetNumStats(uint8_t* c, unsigned v) { c[0] = static_cast<uint8_t>(v - 1); }
bool Raw(const uint8_t* c) { return c[1] != 0; }
void SetRaw(uint8_t* c, bool raw) { c[1] = raw; }
unsigned SummFreq(const uint8_t* c) { return Load16(c + 2); }
void SetSummFreq(uint8_t* c, unsigned v) { Store16(c + 2, v); }
uint32_t StatsRef(const uint8_t* c) { return Load32(c + 4); }
void SetStats(uint8_t* c, uint32_t v) { Store32(c + 4, v); }
uint32_t SuffixRef(const uint8_t* c) { return Load32(c + 8); }
void SetSuffix(uint8_t* c, uint32_t v) { Store32(c + 8, v); }
// The only state of a one-symbol context lies in bytes 2 to 7, over SummFreq and the states
// reference. Those two fields mean something only with two or more symbols, while the suffix at
// byte 8 holds in both forms.
uint8_t* OneState(uint8_t* c) { return c + 2; }

// State fields.
uint8_t& Symbol(uint8_t* s) { return s[0]; }
uint8_t& Freq(uint8_t* s) { return s[1]; }
uint32_t Successor(const uint8_t* s) { return Load32(s + 2); }
void SetSuccessor(uint8_t* s, uint32_t v) { Store32(s + 2, v); }
void SwapStates(uint8_t* a, uint8_t* b) { std::swap_ranges(a, a + kStateSize, b); }
void CopyState(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, kStateSize); }

// The step by which a probability adapts, rounded. At 8192 it is 64, so a hit gives 8192 + 128 -
// 64 = 8256 and an escape 8128. The rounding stops the value at 95 below and 16352 above, so
// neither outcome is left without a share of the 16384.
unsigned BinMean(unsigned probability) {
  return (probability + (1u << (kPeriodBits - 2))) >> kPeriodBits;
}

}  // namespace

// Takes the estimate out of Summ. An escape later adds the whole coding scale back, while a found
// symbol adds nothing, so the estimate falls with hits and rises with escapes. A result of 0
// becomes 1, as the escape must keep a share of the range.
unsigned TPpmModel::TSee::Mean() {
  unsigned r = Summ >> Shift;
  Summ = static_cast<uint16_t>(Summ - r);
  r &= 0x3FF;
  return r + (r == 0);
}

// Doubling Summ while Shift grows by one keeps the mean but makes it adapt more slowly. From Shift
// 3 and Count 3, the following counts are 24, 48, 96 and 192; at Shift 7 the changes stop.
void TPpmModel::TSee::Update() {
  if (Shift < kPeriodBits && --Count == 0) {
    Summ = static_cast<uint16_t>(Summ << 1);
    Count = static_cast<uint8_t>(3 << Shift++);
  }
}

bool TPpmModel::Start(uint32_t memoryBytes, int maxOrder) {
  if (maxOrder < 2 || maxOrder > kMaxOrder || !FMem.Start(memoryBytes)) return false;
  FMaxOrder = maxOrder;
  FDummySee = {0, kPeriodBits, 0};
  RestartModel();
  return true;
}

// The order-0 context with every symbol once, and above it the chain of contexts of a text of
// zeros up to the highest order, whose last context is raw.
void TPpmModel::RestartModel() {
  FMem.Restart();
  ResetMask();
  FPrevSuccess = 0;
  // The start context is one order below the highest; FOrderFall counts that distance.
  FOrderFall = 1;

  uint32_t context = NewContext(0, nullptr);
  uint8_t* root = Ctx(context);
  SetNumStats(root, 256);
  // The 1 above the 256 symbol frequencies is the share of the escape, which at order 0 codes the
  // end mark.
  SetSummFreq(root, 256 + 1);
  // A unit holds two 6-byte states.
  SetStats(root, FMem.AllocUnits(256 / 2));
  uint8_t* state = StatsOf(root);
  for (int i = 0; i < 256; ++i) {
    uint8_t* s = state + i * kStateSize;
    Symbol(s) = static_cast<uint8_t>(i);
    Freq(s) = 1;
    SetSuccessor(s, 0);
  }
  // state first points to symbol 0 of the root, and new states are cleared to symbol 0, so the
  // links spell a run of zeros.
  for (int order = 1;; ++order) {
    context = NewContext(context, state);
    if (order == FMaxOrder) break;
    state = OneState(Ctx(context));
    Freq(state) = 1;
  }
  SetRaw(Ctx(context), true);
  FMaxContext = context;
  FMinContext = FMedContext = SuffixRef(Ctx(context));

  // The higher the frequency, the surer the symbol: column 0 starts at 16384 - 15581 / 2 = 8594 in
  // the first row and at 16384 - 15581 / 129 = 16264 in the last.
  for (int i = 0; i < 128; ++i)
    for (int k = 0; k < 16; ++k)
      FBinSumm[i][k] = static_cast<uint16_t>(kBinScale - kInitBinEsc[k] / (i + 2));
  for (int i = 0; i < 43; ++i)
    for (auto& see : FSee[i])
      see = {static_cast<uint16_t>((4 * i + 10) << (kPeriodBits - 4)), kPeriodBits - 4, 3};
}

void TPpmModel::ResetMask() {
  std::memset(FMask, 0, sizeof FMask);
  FMaskGeneration = 0;
}

// Symbols are masked by stamping them with the current generation, so a new generation unmasks
// them all without clearing the table. When the counter wraps to 0, old stamps could match again;
// the table is cleared and 0 is left to mean unmasked.
void TPpmModel::BeginSymbol() {
  if (++FMaskGeneration == 0) {
    ResetMask();
    FMaskGeneration = 1;
  }
}

uint8_t* TPpmModel::StatsOf(const uint8_t* context) { return Ctx(StatsRef(context)); }
uint8_t* TPpmModel::SuffixOf(const uint8_t* context) { return Ctx(SuffixRef(context)); }

// A one-symbol context with a cleared state; parentState, when given, leads to it.
uint32_t TPpmModel::NewContext(uint32_t suffix, uint8_t* parentState) {
  uint32_t ref = FMem.AllocContext();
  // The 0 is passed up to UpdateModel, which restarts the model.
  if (ref == 0) return 0;
  uint8_t* c = Ctx(ref);
  SetNumStats(c, 1);
  SetRaw(c, false);
  std::memset(OneState(c), 0, kStateSize);
  SetSuffix(c, suffix);
  if (parentState) SetSuccessor(parentState, ref);
  return ref;
}

// The symbol must be present: a single state is returned without comparing, and the scan has no
// end test. Callers rely on a symbol of a context also being in its suffixes.
uint8_t* TPpmModel::FindState(uint8_t* context, uint8_t symbol) {
  if (NumStats(context) == 1) return OneState(context);
  uint8_t* s = StatsOf(context);
  while (Symbol(s) != symbol) s += kStateSize;
  return s;
}

// The first frequency of a symbol in a new context, from its share in the suffix.
uint8_t TPpmModel::InheritedFrequency(uint8_t* context, uint8_t symbol) {
  if (NumStats(context) == 1) return Freq(OneState(context));
  // With frequency 9, SummFreq 40 and 10 symbols, cf is 8 and s0 is 30 - 8 = 22; 16 <= 22 and 40 >
  // 22 give 2. With frequency 21, cf is 20 and s0 is 10, giving 1 + 69 / 20 = 4.
  int cf = Freq(FindState(context, symbol)) - 1;
  int s0 = std::max(static_cast<int>(SummFreq(context) - NumStats(context)) - cf, 1);
  return static_cast<uint8_t>(2 * cf <= s0 ? 1 + (5 * cf > s0)
                                           : 1 + (2 * cf + 3 * s0 - 1) / (2 * s0));
}

uint16_t& TPpmModel::BinProbability(uint8_t* context) {
  return FBinSumm[Freq(OneState(context)) - 1]
                 [FPrevSuccess + NS2BSIndx[NumStats(SuffixOf(context)) - 1]];
}

TPpmModel::TSee* TPpmModel::MakeEscFreq(uint8_t* context, unsigned& escFreq) {
  int numStats = static_cast<int>(NumStats(context));
  // Order 0 holds all byte values, so its escape can only be the end mark and needs no adaptive
  // estimate.
  if (numStats == 256) {
    escFreq = 1;
    return &FDummySee;
  }
  // At least 1, because EscapeToSuffix stops only at a context with more symbols than are masked;
  // the row index below depends on it.
  int nonMasked = numStats - FNumMasked;
  int suffixExtra = static_cast<int>(NumStats(SuffixOf(context))) - numStats;
  // Three yes-or-no tests choose one of eight columns. With 10 symbols, 4 masked, SummFreq 90 and
  // 20 symbols in the suffix, the row is NS2Indx[5] = 4 and the column 1 (6 < 10) + 2 (90 < 110) +
  // 0 = 3.
  TSee* see = &FSee[NS2Indx[nonMasked - 1]][(nonMasked < suffixExtra) +
                                            2 * (SummFreq(context) < 11u * numStats) +
                                            4 * (FNumMasked > nonMasked)];
  escFreq = see->Mean();
  return see;
}

void TPpmModel::MaskContext(const uint8_t* context) {
  uint8_t* s = StatsOf(context);
  for (unsigned i = 0; i < NumStats(context); ++i, s += kStateSize)
    FMask[Symbol(s)] = FMaskGeneration;
  // Set, not added to: the symbols masked in longer contexts are among those of this one.
  FNumMasked = static_cast<int>(NumStats(context));
}

void TPpmModel::FoundFirst(uint8_t* context, uint8_t* state) {
  // Judged before the frequency is raised: true when the symbol held more than half of the total.
  // BinProbability uses it to pick the column for a later symbol.
  FPrevSuccess = 2u * Freq(state) > SummFreq(context);
  FFoundState = state;
  Freq(state) = static_cast<uint8_t>(Freq(state) + 4);
  SetSummFreq(context, SummFreq(context) + 4);
  if (Freq(state) > kMaxFreq) Rescale(context);
}

void TPpmModel::FoundNext(uint8_t* context, uint8_t* state) {
  Freq(state) = static_cast<uint8_t>(Freq(state) + 4);
  SetSummFreq(context, SummFreq(context) + 4);
  FFoundState = state;
  // One swap at a time keeps frequent symbols near the front. The limit needs testing only after a
  // swap, since a state that does not exceed its predecessor cannot exceed kMaxFreq either.
  if (Freq(state) > Freq(state - kStateSize)) {
    SwapStates(state, state - kStateSize);
    FFoundState = state - kStateSize;
    if (Freq(FFoundState) > kMaxFreq) Rescale(context);
  }
}

void TPpmModel::FoundMasked(uint8_t* context, uint8_t* state, TSee* see) {
  see->Update();
  FFoundState = state;
  Freq(state) = static_cast<uint8_t>(Freq(state) + 4);
  SetSummFreq(context, SummFreq(context) + 4);
  if (Freq(state) > kMaxFreq) Rescale(context);
}

void TPpmModel::FoundBinary(uint8_t* state, uint16_t& probability) {
  probability = static_cast<uint16_t>(probability + kInterval - BinMean(probability));
  FFoundState = state;
  Freq(state) = static_cast<uint8_t>(Freq(state) + (Freq(state) < kMaxBinaryFreq));
  FPrevSuccess = 1;
}

void TPpmModel::EscapeBinary(uint8_t* state, uint16_t& probability) {
  probability = static_cast<uint16_t>(probability - BinMean(probability));
  // The top four of the 14 bits select the escape frequency that AddSymbolToContexts gives this
  // context when it gains a second symbol: 8128 >> 10 = 7 selects 4.
  FInitEsc = kExpEscape[probability >> 10];
  FMask[Symbol(state)] = FMaskGeneration;
  FNumMasked = 1;
  FPrevSuccess = 0;
}

// Moves to the next shorter context that holds a symbol not yet masked; false past order 0.
bool TPpmModel::EscapeToSuffix() {
  // A suffix contains the symbols of the longer context, so one with no more symbols than are
  // masked offers nothing new and is passed over without coding an escape. FOrderFall still counts
  // it.
  do {
    ++FOrderFall;
    FMinContext = SuffixRef(Ctx(FMinContext));
    if (FMinContext == 0) return false;
  } while (static_cast<int>(NumStats(Ctx(FMinContext))) <= FNumMasked);
  return true;
}

void TPpmModel::EncodeSymbol(TPpmRangeEncoder& coder, int symbol) {
  BeginSymbol();
  uint8_t* c = Ctx(FMinContext);
  bool found = NumStats(c) != 1 ? EncodeFirst(coder, c, symbol) : EncodeBinary(coder, c, symbol);
  while (!found) {
    // FMinContext is now 0, so the model must be started again before it can code another symbol.
    if (!EscapeToSuffix()) return;  // the end mark is coded
    found = EncodeMasked(coder, Ctx(FMinContext), symbol);
  }
  NextContext();
}

bool TPpmModel::EncodeFirst(TPpmRangeEncoder& coder, uint8_t* context, int symbol) {
  uint8_t* s = StatsOf(context);
  // SummFreq exceeds the sum of the frequencies, and the escape gets the difference. With
  // frequencies 5, 3, 1 and SummFreq 12, the second symbol takes 5 to 8 and the escape 9 to 12.
  unsigned scale = SummFreq(context);
  if (Symbol(s) == symbol) {
    coder.Encode(0, Freq(s), scale);
    FoundFirst(context, s);
    return true;
  }
  FPrevSuccess = 0;
  unsigned low = Freq(s);
  for (unsigned i = NumStats(context) - 1; i > 0; --i) {
    s += kStateSize;
    if (Symbol(s) == symbol) {
      // Coded before FoundNext, which changes the frequency and may move the state.
      coder.Encode(low, low + Freq(s), scale);
      FoundNext(context, s);
      return true;
    }
    low += Freq(s);
  }
  coder.Encode(low, scale, scale);
  MaskContext(context);
  return false;
}

bool TPpmModel::EncodeBinary(TPpmRangeEncoder& coder, uint8_t* context, int symbol) {
  uint16_t& probability = BinProbability(context);
  uint8_t* s = OneState(context);
  if (Symbol(s) == symbol) {
    coder.EncodeShift(0, probability, kTotBits);
    FoundBinary(s, probability);
    return true;
  }
  coder.EncodeShift(probability, kBinScale, kTotBits);
  EscapeBinary(s, probability);
  return false;
}

bool TPpmModel::EncodeMasked(TPpmRangeEncoder& coder, uint8_t* context, int symbol) {
  unsigned escFreq;
  TSee* see = MakeEscFreq(context, escFreq);
  // More symbols than are masked means at least two, so the context does have a state array.
  uint8_t* s = StatsOf(context);
  uint8_t* found = nullptr;
  unsigned low = 0, total = 0;
  // The scan goes on after the symbol is found, because the scale needs the total of all unmasked
  // frequencies.
  for (unsigned i = 0; i < NumStats(context); ++i, s += kStateSize) {
    if (Masked(Symbol(s))) continue;
    if (Symbol(s) == symbol) {
      found = s;
      low = total;
    }
    total += Freq(s);
  }
  if (found) {
    coder.Encode(low, low + Freq(found), total + escFreq);
    FoundMasked(context, found, see);
    return true;
  }
  coder.Encode(total, total + escFreq, total + escFreq);
  see->Summ = static_cast<uint16_t>(see->Summ + total + escFreq);
  MaskContext(context);
  return false;
}

// Mirrors EncodeSymbol step by step; a change to the order of updates in one must be made in the
// other.
int TPpmModel::DecodeSymbol(TPpmRangeDecoder& coder) {
  BeginSymbol();
  uint8_t* c = Ctx(FMinContext);
  int symbol = NumStats(c) != 1 ? DecodeFirst(coder, c) : DecodeBinary(coder, c);
  while (symbol == kEscape) {
    if (!EscapeToSuffix()) return kEndMark;
    symbol = DecodeMasked(coder, Ctx(FMinContext));
  }
  // After corrupt data FFoundState does not belong to this symbol, so the model must not advance
  // from it.
  if (symbol != kCorrupt) NextContext();
  return symbol;
}

int TPpmModel::DecodeFirst(TPpmRangeDecoder& coder, uint8_t* context) {
  uint8_t* s = StatsOf(context);
  unsigned scale = SummFreq(context);
  unsigned count = coder.GetCount(scale);
  if (count >= scale) return kCorrupt;
  unsigned high = Freq(s);
  if (count < high) {
    coder.Remove(0, high);
    // Read before FoundFirst, which can rescale and so rearrange the states.
    int symbol = Symbol(s);
    FoundFirst(context, s);
    return symbol;
  }
  FPrevSuccess = 0;
  for (unsigned i = NumStats(context) - 1; i > 0; --i) {
    s += kStateSize;
    high += Freq(s);
    // high is the end of this state's interval; the first end above count marks the symbol.
    if (high > count) {
      coder.Remove(high - Freq(s), high);
      int symbol = Symbol(s);
      FoundNext(context, s);
      return symbol;
    }
  }
  coder.Remove(high, scale);
  MaskContext(context);
  return kEscape;
}

int TPpmModel::DecodeBinary(TPpmRangeDecoder& coder, uint8_t* context) {
  uint16_t& probability = BinProbability(context);
  uint8_t* s = OneState(context);
  unsigned count = coder.GetShiftCount(kTotBits);
  if (count >= kBinScale) return kCorrupt;
  if (count < probability) {
    coder.Remove(0, probability);
    FoundBinary(s, probability);
    return Symbol(s);
  }
  coder.Remove(probability, kBinScale);
  EscapeBinary(s, probability);
  return kEscape;
}

int TPpmModel::DecodeMasked(TPpmRangeDecoder& coder, uint8_t* context) {
  unsigned escFreq;
  TSee* see = MakeEscFreq(context, escFreq);
  uint8_t* candidates[256];
  uint8_t* s = StatsOf(context);
  unsigned total = 0, n = 0;
  for (unsigned i = 0; i < NumStats(context); ++i, s += kStateSize) {
    if (Masked(Symbol(s))) continue;
    candidates[n++] = s;
    total += Freq(s);
  }
  unsigned scale = total + escFreq;
  unsigned count = coder.GetCount(scale);
  if (count >= scale) return kCorrupt;
  if (count < total) {
    // This ends within the candidates because count is below their total.
    unsigned high = 0, k = 0;
    while ((high += Freq(candidates[k])) <= count) ++k;
    coder.Remove(high - Freq(candidates[k]), high);
    int symbol = Symbol(candidates[k]);
    FoundMasked(context, candidates[k], see);
    return symbol;
  }
  coder.Remove(total, scale);
  see->Summ = static_cast<uint16_t>(see->Summ + scale);
  MaskContext(context);
  return kEscape;
}

void TPpmModel::NextContext() {
  // At the highest order with a real successor, the model just follows the link and the tree stays
  // as it is. Raw is asked second because a reference of 0 can occur only below the highest order.
  uint32_t successor = Successor(FFoundState);
  if (FOrderFall == 0 && !Raw(Ctx(successor)))
    FMinContext = FMedContext = successor;
  else
    UpdateModel();
}

void TPpmModel::UpdateModel() {
  const uint8_t fSymbol = Symbol(FFoundState);
  const unsigned fFreq = Freq(FFoundState);
  const uint32_t fSuccessor = Successor(FFoundState);
  uint8_t* suffixState = UpdateSuffix(fFreq, fSymbol);

  if (FOrderFall == 0) {
    // At the highest order the states of the context and of its suffix already lead to the raw
    // context, which becomes a real one.
    if (!CreateSuccessors(false, SuffixRef(Ctx(FMinContext)), nullptr)) return RestartModel();
    // The raw context that CreateSuccessors has just made real.
    FMinContext = FMedContext = fSuccessor;
    return;
  }
  // Unless the symbol takes the model back to the highest order, the text goes on in a new raw
  // context; when it does, in the context the found state leads to.
  const bool belowTop = --FOrderFall != 0;
  // The decrement above already counts the step to a context one symbol longer.
  uint32_t successor = fSuccessor;
  if (belowTop) {
    successor = NewContext(0, nullptr);
    if (successor == 0) return RestartModel();
    SetRaw(Ctx(successor), true);
  }
  uint8_t* maxContext = Ctx(FMaxContext);
  // A raw context records the symbol that followed it and where the text went on, which
  // CreateSuccessors later copies into real contexts.
  if (Raw(maxContext)) {
    Symbol(OneState(maxContext)) = fSymbol;
    SetSuccessor(OneState(maxContext), successor);
  }
  if (!AddSymbolToContexts(successor, fFreq, fSymbol)) return RestartModel();
  if (fSuccessor != 0) {
    if (Raw(Ctx(fSuccessor)) && !CreateSuccessors(belowTop, FMinContext, suffixState))
      return RestartModel();
    // Read again because CreateSuccessors may have linked the found state to a new context;
    // fSuccessor would still name the raw one.
    FMinContext = Successor(FFoundState);
  } else {
    // Only an order-0 symbol not found since the restart has no successor. The model stays at
    // order 0, so the decrement of FOrderFall is taken back.
    SetSuccessor(FFoundState, successor);
    ++FOrderFall;
  }
  FMedContext = FMinContext;
  FMaxContext = successor;
}

// Counts the found symbol once more in the suffix of its context; returns its state there.
uint8_t* TPpmModel::UpdateSuffix(unsigned fFreq, uint8_t fSymbol) {
  uint8_t* minContext = Ctx(FMinContext);
  // A symbol at 31 or more is settled enough in its own context, and order 0 has no suffix to
  // update.
  if (fFreq >= kMaxFreq / 4 || SuffixRef(minContext) == 0) return nullptr;
  uint8_t* c = SuffixOf(minContext);
  if (NumStats(c) == 1) {
    uint8_t* s = OneState(c);
    if (Freq(s) < 32) ++Freq(s);
    return s;
  }
  uint8_t* s = StatsOf(c);
  if (Symbol(s) != fSymbol) {
    do {
      s += kStateSize;
    } while (Symbol(s) != fSymbol);
    if (Freq(s) >= Freq(s - kStateSize)) {
      SwapStates(s, s - kStateSize);
      s -= kStateSize;
    }
  }
  // 7 * 124 / 8 is 108, so the result is at most 109 and no rescale is needed here.
  if (Freq(s) < 7 * kMaxFreq / 8) {
    Freq(s) = static_cast<uint8_t>(Freq(s) + 2);
    SetSummFreq(c, SummFreq(c) + 2);
  }
  return s;
}

// Adds the found symbol to every context it escaped from, from the median context down.
bool TPpmModel::AddSymbolToContexts(uint32_t successor, unsigned fFreq, uint8_t fSymbol) {
  uint8_t* minContext = Ctx(FMinContext);
  unsigned ns = NumStats(minContext);
  // The weight of the other symbols in the context where the symbol was found. If that context has
  // one symbol, SummFreq reads state bytes, but then nothing was escaped and the loop does not
  // run.
  unsigned s0 = SummFreq(minContext) - ns - (fFreq - 1);
  for (uint32_t ref = FMedContext; ref != FMinContext; ref = SuffixRef(Ctx(ref))) {
    uint8_t* c = Ctx(ref);
    unsigned ns1 = NumStats(c);
    if (ns1 != 1) {
      // An even count means the last two-state unit is full; an odd count leaves a free slot.
      if ((ns1 & 1) == 0) {
        uint32_t stats = FMem.ExpandUnits(StatsRef(c), static_cast<int>(ns1 >> 1));
        if (stats == 0) return false;
        SetStats(c, stats);
      }
      unsigned sum = SummFreq(c);
      SetSummFreq(c, sum + (2 * ns1 < ns) + 2 * ((4 * ns1 <= ns) & (sum <= 8 * ns1)));
    } else {
      uint32_t stats = FMem.AllocUnits(1);
      if (stats == 0) return false;
      uint8_t* s = Ctx(stats);
      // Must precede SetStats, which writes over the single state inside the context.
      CopyState(s, OneState(c));
      SetStats(c, stats);
      Freq(s) = Freq(s) < kMaxFreq / 4 - 1 ? static_cast<uint8_t>(Freq(s) << 1) : kMaxFreq - 4;
      SetSummFreq(c, Freq(s) + FInitEsc + (ns > 3));
    }
    // The new frequency follows the symbol's share where it was found. With fFreq 5, SummFreq 10
    // and s0 20, cf is 10 * 16 = 160 and sf is 30; 160 < 180, so the frequency is 1 + 1 + 1 = 3
    // and SummFreq becomes 13. Larger shares give 4 to 7.
    unsigned cf = 2 * fFreq * (SummFreq(c) + 6);
    unsigned sf = s0 + SummFreq(c);
    if (cf < 6 * sf) {
      cf = 1 + (cf > sf) + (cf >= 4 * sf);
      SetSummFreq(c, SummFreq(c) + 3);
    } else {
      cf = 4 + (cf >= 9 * sf) + (cf >= 12 * sf) + (cf >= 15 * sf);
      SetSummFreq(c, SummFreq(c) + cf);
    }
    // The states are looked up afresh, as expanding may have moved them.
    uint8_t* s = StatsOf(c) + ns1 * kStateSize;
    SetSuccessor(s, successor);
    Symbol(s) = fSymbol;
    Freq(s) = static_cast<uint8_t>(cf);
    SetNumStats(c, ns1 + 1);
  }
  return true;
}

// Gives the found symbol's raw successor real contexts: one below the found state when
// withFound, and one below each state of the symbol in the suffixes of context that still leads
// to the raw context; suffixState is the symbol's state in context's suffix when already known.
// At the highest order the raw context itself becomes the longest of them.
bool TPpmModel::CreateSuccessors(bool withFound, uint32_t context, uint8_t* suffixState) {
  const uint32_t upBranch = Successor(FFoundState);
  const uint8_t symbol = Symbol(FFoundState);
  uint8_t* chain[kMaxOrder + 1];  // one state per order
  int length = 0;
  if (withFound) chain[length++] = FFoundState;
  uint8_t* state = suffixState;
  // Collects the states that still lead to the raw context. The first one leading elsewhere
  // already has a real context, which becomes the suffix of the shortest new one; otherwise order
  // 0 does.
  while (SuffixRef(Ctx(context)) != 0) {
    context = SuffixRef(Ctx(context));
    if (!state) state = FindState(Ctx(context), symbol);
    if (Successor(state) != upBranch) {
      context = Successor(state);
      break;
    }
    chain[length++] = state;
    // suffixState fits the first suffix only; further down the symbol must be searched for.
    state = nullptr;
  }

  uint8_t* up = OneState(Ctx(upBranch));
  Freq(up) = InheritedFrequency(Ctx(context), Symbol(up));
  // Built from the shortest up, because each new context is the suffix of the next. NewContext
  // also links the collected state to it.
  while (length > 0) {
    context = NewContext(context, chain[--length]);
    if (context == 0) return false;
    CopyState(OneState(Ctx(context)), up);
  }
  if (FOrderFall == 0) {
    uint8_t* c = Ctx(upBranch);
    SetNumStats(c, 1);
    SetRaw(c, false);
    SetSuffix(c, context);
  }
  return true;
}

// Halves the frequencies of the current context, keeps its states sorted, drops those that fall
// to zero, and leaves the found state first.
void TPpmModel::Rescale(uint8_t* context) {
  uint8_t* stats = StatsOf(context);
  const unsigned oldNumStats = NumStats(context);
  Freq(FFoundState) = static_cast<uint8_t>(Freq(FFoundState) + 4);
  // What remains of this after subtracting the old frequencies is the escape's share; the 4
  // matches the bonus just given to the found state.
  int escFreq = static_cast<int>(SummFreq(context)) + 4;
  // Below the highest order halving rounds up, so a frequency of 1 stays 1 and no symbol is lost.
  // At the highest order it falls to 0 and the symbol is dropped.
  const int adder = FOrderFall != 0;
  int sumFreq = 0;
  for (unsigned i = 0; i < oldNumStats; ++i) {
    uint8_t* s = stats + i * kStateSize;
    escFreq -= Freq(s);
    Freq(s) = static_cast<uint8_t>((Freq(s) + adder) >> 1);
    sumFreq += Freq(s);
    // Insertion sort: a state now larger than its predecessor moves forward past the smaller ones.
    if (i == 0 || Freq(s) <= Freq(s - kStateSize)) continue;
    uint8_t moved[kStateSize];
    CopyState(moved, s);
    uint8_t* to = s;
    do {
      CopyState(to, to - kStateSize);
      to -= kStateSize;
    } while (to != stats && moved[1] > Freq(to - kStateSize));
    CopyState(to, moved);
  }
  unsigned numStats = oldNumStats;
  // Ends at the latest at the found state, whose frequency is far above 1. Each dropped symbol
  // adds 1 to the escape's share.
  while (Freq(stats + (numStats - 1) * kStateSize) == 0) {
    --numStats;
    ++escFreq;
  }
  if (numStats != oldNumStats) {
    SetNumStats(context, numStats);
    if (numStats == 1) {
      uint8_t only[kStateSize];
      CopyState(only, stats);
      // A single state has no SummFreq, so its frequency is halved along with the escape's share
      // until that is at most 1. Rounding up keeps it at least 1.
      do {
        only[1] = static_cast<uint8_t>((only[1] + 1) >> 1);
        escFreq >>= 1;
      } while (escFreq > 1);
      // Freed before the state is copied into the context, since the copy overwrites the
      // reference.
      FMem.FreeUnits(StatsRef(context), static_cast<int>((oldNumStats + 1) >> 1));
      FFoundState = OneState(context);
      CopyState(FFoundState, only);
      return;
    }
    // Units in use before and after: going from 7 states to 4 takes 4 units down to 2.
    int n0 = static_cast<int>((oldNumStats + 1) >> 1), n1 = static_cast<int>((numStats + 1) >> 1);
    if (n0 != n1) SetStats(context, FMem.ShrinkUnits(StatsRef(context), n0, n1));
  }
  SetSummFreq(context, static_cast<unsigned>(sumFreq + ((escFreq + 1) >> 1)));
  // The found state had at least 125 + 4 and halves to 64 or more, the others to at most 62, so
  // the sort has put it first.
  FFoundState = StatsOf(context);
}

}  // namespace packages
