#include "packages/container/ppm_model.h"

#include <algorithm>
#include <cstring>

namespace packages {

namespace {

constexpr int kMaxFreq = 124;
constexpr int kIntBits = 7, kPeriodBits = 7, kTotBits = kIntBits + kPeriodBits;
constexpr unsigned kInterval = 1u << kIntBits, kBinScale = 1u << kTotBits;
constexpr int kStateSize = 6;
constexpr uint8_t kExpEscape[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};
constexpr uint16_t kInitBinEsc[8] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3,
                                     0x64A1, 0x5ABC, 0x6632, 0x6051};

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
unsigned NumStats(const uint8_t* c) { return Load16(c); }
void SetNumStats(uint8_t* c, unsigned v) { Store16(c, v); }
unsigned SummFreq(const uint8_t* c) { return Load16(c + 2); }
void SetSummFreq(uint8_t* c, unsigned v) { Store16(c + 2, v); }
uint32_t StatsRef(const uint8_t* c) { return Load32(c + 4); }
void SetStats(uint8_t* c, uint32_t v) { Store32(c + 4, v); }
uint32_t SuffixRef(const uint8_t* c) { return Load32(c + 8); }
void SetSuffix(uint8_t* c, uint32_t v) { Store32(c + 8, v); }
uint8_t* OneState(uint8_t* c) { return c + 2; }

// State fields.
uint8_t& Symbol(uint8_t* s) { return s[0]; }
uint8_t& Freq(uint8_t* s) { return s[1]; }
uint32_t Successor(const uint8_t* s) { return Load32(s + 2); }
void SetSuccessor(uint8_t* s, uint32_t v) { Store32(s + 2, v); }
void SwapStates(uint8_t* a, uint8_t* b) { std::swap_ranges(a, a + kStateSize, b); }
void CopyState(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, kStateSize); }

unsigned BinMean(unsigned probability) {
  return (probability + (1u << (kPeriodBits - 2))) >> kPeriodBits;
}

}  // namespace

unsigned TPpmModel::TSee::Mean() {
  unsigned r = Summ >> Shift;
  Summ = static_cast<uint16_t>(Summ - r);
  return r + (r == 0);
}

void TPpmModel::TSee::Update() {
  if (Shift < kPeriodBits && --Count == 0) {
    Summ = static_cast<uint16_t>(Summ << 1);
    Count = static_cast<uint8_t>(3 << Shift++);
  }
}

bool TPpmModel::Start(uint32_t memoryBytes, int maxOrder) {
  if (!FMem.Start(memoryBytes)) return false;
  FMaxOrder = maxOrder;
  for (int i = 0; i < 3; ++i) FNS2Indx[i] = static_cast<uint8_t>(i);
  for (int i = 3, m = 3, k = 1; i < 256; ++i) {
    FNS2Indx[i] = static_cast<uint8_t>(m);
    if (--k == 0) k = ++m - 2;
  }
  FNS2BSIndx[0] = 0;
  FNS2BSIndx[1] = 2;
  std::memset(FNS2BSIndx + 2, 4, 9);
  std::memset(FNS2BSIndx + 11, 6, 256 - 11);
  for (int i = 0; i < 256; ++i) FHB2Flag[i] = i < 0x40 ? 0 : 8;
  FDummySee = {0, kPeriodBits, 64};
  RestartModel();
  return true;
}

void TPpmModel::RestartModel() {
  FMem.Restart();
  std::memset(FMask, 0, sizeof FMask);
  FMaskGeneration = 0;
  FOrderFall = FMaxOrder;
  FRunLength = FInitRL = -std::min(FMaxOrder, 12) - 1;
  FPrevSuccess = 0;

  FMinContext = FMaxContext = FMem.AllocContext();
  uint8_t* root = Ctx(FMinContext);
  SetSuffix(root, 0);
  SetNumStats(root, 256);
  SetSummFreq(root, 256 + 1);
  uint32_t stats = FMem.AllocUnits(FMem.UnitsToIndex(256 / 2));
  SetStats(root, stats);
  FFoundState = Ctx(stats);
  for (int i = 0; i < 256; ++i) {
    uint8_t* s = FFoundState + i * kStateSize;
    Symbol(s) = static_cast<uint8_t>(i);
    Freq(s) = 1;
    SetSuccessor(s, 0);
  }
  for (int i = 0; i < 128; ++i)
    for (int k = 0; k < 8; ++k)
      for (int m = 0; m < 64; m += 8)
        FBinSumm[i][k + m] = static_cast<uint16_t>(kBinScale - kInitBinEsc[k] / (i + 2));
  for (int i = 0; i < 25; ++i)
    for (auto& see : FSee[i])
      see = {static_cast<uint16_t>((5 * i + 10) << (kPeriodBits - 4)), kPeriodBits - 4, 4};
}

uint8_t* TPpmModel::StatsOf(const uint8_t* context) { return Ctx(StatsRef(context)); }
uint8_t* TPpmModel::SuffixOf(const uint8_t* context) { return Ctx(SuffixRef(context)); }

uint16_t& TPpmModel::BinProbability() {
  uint8_t* c = Ctx(FMinContext);
  uint8_t* s = OneState(c);
  FHiBitsFlag = FHB2Flag[Symbol(FFoundState)];
  return FBinSumm[Freq(s) - 1][FPrevSuccess + FNS2BSIndx[NumStats(SuffixOf(c)) - 1] + FHiBitsFlag +
                               2 * FHB2Flag[Symbol(s)] +
                               ((static_cast<uint32_t>(FRunLength) >> 26) & 0x20)];
}

TPpmModel::TSee* TPpmModel::MakeEscFreq(const uint8_t* context, unsigned& escFreq) {
  unsigned numStats = NumStats(context);
  if (numStats == 256) {
    escFreq = 1;
    return &FDummySee;
  }
  unsigned nonMasked = numStats - static_cast<unsigned>(FNumMasked);
  int suffixExtra = static_cast<int>(NumStats(SuffixOf(context))) - static_cast<int>(numStats);
  TSee* see =
      &FSee[FNS2Indx[nonMasked - 1]]
           [(static_cast<int>(nonMasked) < suffixExtra) + 2 * (SummFreq(context) < 11 * numStats) +
            4 * (static_cast<unsigned>(FNumMasked) > nonMasked) + FHiBitsFlag];
  escFreq = see->Mean();
  return see;
}

void TPpmModel::MaskContext(const uint8_t* context) {
  uint8_t* s = StatsOf(context);
  for (unsigned i = 0; i < NumStats(context); ++i, s += kStateSize)
    FMask[Symbol(s)] = FMaskGeneration;
  FNumMasked = static_cast<int>(NumStats(context));
}

void TPpmModel::BeginSymbol() {
  if (++FMaskGeneration == 0) {
    std::memset(FMask, 0, sizeof FMask);
    FMaskGeneration = 1;
  }
}

void TPpmModel::FoundFirst(uint8_t* state) {
  uint8_t* c = Ctx(FMinContext);
  FFoundState = state;
  FPrevSuccess = 2u * Freq(state) > SummFreq(c);
  FRunLength += static_cast<int>(FPrevSuccess);
  SetSummFreq(c, SummFreq(c) + 4);
  Freq(state) = static_cast<uint8_t>(Freq(state) + 4);
  if (Freq(state) > kMaxFreq) Rescale();
  NextContext();
}

void TPpmModel::FoundNext(uint8_t* state) {
  uint8_t* c = Ctx(FMinContext);
  FFoundState = state;
  Freq(state) = static_cast<uint8_t>(Freq(state) + 4);
  SetSummFreq(c, SummFreq(c) + 4);
  if (Freq(state) > Freq(state - kStateSize)) {
    SwapStates(state, state - kStateSize);
    FFoundState = state - kStateSize;
    if (Freq(FFoundState) > kMaxFreq) Rescale();
  }
  NextContext();
}

void TPpmModel::FoundMasked(uint8_t* state, TSee* see) {
  uint8_t* c = Ctx(FMinContext);
  see->Update();
  FFoundState = state;
  Freq(state) = static_cast<uint8_t>(Freq(state) + 4);
  SetSummFreq(c, SummFreq(c) + 4);
  if (Freq(state) > kMaxFreq) Rescale();
  FRunLength = FInitRL;
  NextContext();
}

void TPpmModel::FoundBinary(uint8_t* state, uint16_t& probability) {
  probability = static_cast<uint16_t>(probability + kInterval - BinMean(probability));
  FFoundState = state;
  Freq(state) = static_cast<uint8_t>(Freq(state) + (Freq(state) < 128));
  FPrevSuccess = 1;
  ++FRunLength;
  NextContext();
}

void TPpmModel::EscapeBinary(uint8_t* state, uint16_t& probability) {
  probability = static_cast<uint16_t>(probability - BinMean(probability));
  FInitEsc = kExpEscape[probability >> 10];
  FMask[Symbol(state)] = FMaskGeneration;
  FNumMasked = 1;
  FPrevSuccess = 0;
}

void TPpmModel::NextContext() {
  uint32_t successor = Successor(FFoundState);
  if (FOrderFall == 0 && successor > FMem.Text())
    FMinContext = FMaxContext = successor;
  else
    UpdateModel();
}

void TPpmModel::EncodeSymbol(TPpmRangeEncoder& coder, int symbol) {
  BeginSymbol();
  uint8_t* c = Ctx(FMinContext);
  if (NumStats(c) != 1) {
    uint8_t* s = StatsOf(c);
    unsigned scale = SummFreq(c);
    if (Symbol(s) == symbol) {
      coder.Encode(0, Freq(s), scale);
      FoundFirst(s);
      return;
    }
    FPrevSuccess = 0;
    unsigned sum = Freq(s);
    for (unsigned i = NumStats(c) - 1; i > 0; --i) {
      s += kStateSize;
      if (Symbol(s) == symbol) {
        coder.Encode(sum, sum + Freq(s), scale);
        FoundNext(s);
        return;
      }
      sum += Freq(s);
    }
    FHiBitsFlag = FHB2Flag[Symbol(FFoundState)];
    MaskContext(c);
    coder.Encode(sum, scale, scale);
  } else {
    uint16_t& probability = BinProbability();
    uint8_t* s = OneState(c);
    if (Symbol(s) == symbol) {
      coder.EncodeShift(0, probability, kTotBits);
      FoundBinary(s, probability);
      return;
    }
    coder.EncodeShift(probability, kBinScale, kTotBits);
    EscapeBinary(s, probability);
  }
  for (;;) {
    do {
      ++FOrderFall;
      FMinContext = SuffixRef(c);
      if (FMinContext == 0) return;  // the end mark is coded
      c = Ctx(FMinContext);
    } while (static_cast<int>(NumStats(c)) <= FNumMasked);
    unsigned escFreq;
    TSee* see = MakeEscFreq(c, escFreq);
    uint8_t* s = StatsOf(c);
    uint8_t* found = nullptr;
    unsigned low = 0, total = 0;
    for (unsigned i = 0; i < NumStats(c); ++i, s += kStateSize) {
      if (Masked(Symbol(s))) continue;
      if (Symbol(s) == symbol) {
        found = s;
        low = total;
      }
      total += Freq(s);
    }
    if (found) {
      coder.Encode(low, low + Freq(found), total + escFreq);
      FoundMasked(found, see);
      return;
    }
    coder.Encode(total, total + escFreq, total + escFreq);
    see->Summ = static_cast<uint16_t>(see->Summ + total + escFreq);
    MaskContext(c);
  }
}

int TPpmModel::DecodeSymbol(TPpmRangeDecoder& coder) {
  BeginSymbol();
  uint8_t* c = Ctx(FMinContext);
  if (NumStats(c) != 1) {
    uint8_t* s = StatsOf(c);
    unsigned scale = SummFreq(c);
    unsigned count = coder.GetCount(scale);
    if (count >= scale) return kCorrupt;
    unsigned high = Freq(s);
    if (count < high) {
      coder.Remove(0, high);
      int symbol = Symbol(s);
      FoundFirst(s);
      return symbol;
    }
    FPrevSuccess = 0;
    for (unsigned i = NumStats(c) - 1; i > 0; --i) {
      s += kStateSize;
      high += Freq(s);
      if (high > count) {
        coder.Remove(high - Freq(s), high);
        int symbol = Symbol(s);
        FoundNext(s);
        return symbol;
      }
    }
    FHiBitsFlag = FHB2Flag[Symbol(FFoundState)];
    coder.Remove(high, scale);
    MaskContext(c);
  } else {
    uint16_t& probability = BinProbability();
    uint8_t* s = OneState(c);
    if (coder.GetShiftCount(kTotBits) < probability) {
      coder.Remove(0, probability);
      int symbol = Symbol(s);
      FoundBinary(s, probability);
      return symbol;
    }
    coder.Remove(probability, kBinScale);
    EscapeBinary(s, probability);
  }
  uint8_t* candidates[256];
  for (;;) {
    do {
      ++FOrderFall;
      FMinContext = SuffixRef(c);
      if (FMinContext == 0) return kEndMark;
      c = Ctx(FMinContext);
    } while (static_cast<int>(NumStats(c)) <= FNumMasked);
    unsigned escFreq;
    TSee* see = MakeEscFreq(c, escFreq);
    uint8_t* s = StatsOf(c);
    unsigned total = 0, n = 0;
    for (unsigned i = 0; i < NumStats(c); ++i, s += kStateSize) {
      if (Masked(Symbol(s))) continue;
      candidates[n++] = s;
      total += Freq(s);
    }
    unsigned scale = total + escFreq;
    unsigned count = coder.GetCount(scale);
    if (count >= scale) return kCorrupt;
    if (count < total) {
      unsigned high = 0, k = 0;
      while ((high += Freq(candidates[k])) <= count) ++k;
      coder.Remove(high - Freq(candidates[k]), high);
      int symbol = Symbol(candidates[k]);
      FoundMasked(candidates[k], see);
      return symbol;
    }
    coder.Remove(total, scale);
    see->Summ = static_cast<uint16_t>(see->Summ + scale);
    MaskContext(c);
  }
}

uint32_t TPpmModel::CreateSuccessors(bool skip) {
  uint32_t context = FMinContext;
  uint32_t upBranch = Successor(FFoundState);
  uint8_t fSymbol = Symbol(FFoundState);
  uint8_t* chain[64];
  int chainLength = 0;
  if (!skip) chain[chainLength++] = FFoundState;
  while (SuffixRef(Ctx(context)) != 0) {
    context = SuffixRef(Ctx(context));
    uint8_t* c = Ctx(context);
    uint8_t* s;
    if (NumStats(c) != 1) {
      for (s = StatsOf(c); Symbol(s) != fSymbol; s += kStateSize) {
      }
    } else {
      s = OneState(c);
    }
    if (Successor(s) != upBranch) {
      context = Successor(s);
      break;
    }
    chain[chainLength++] = s;
  }
  if (chainLength == 0) return context;

  uint8_t upSymbol = *FMem.Ptr(upBranch);
  uint8_t upFreq;
  uint8_t* c = Ctx(context);
  if (NumStats(c) == 1) {
    upFreq = Freq(OneState(c));
  } else {
    uint8_t* s = StatsOf(c);
    while (Symbol(s) != upSymbol) s += kStateSize;
    unsigned cf = Freq(s) - 1u;
    unsigned s0 = std::max(SummFreq(c) - NumStats(c) - cf, 1u);
    upFreq = static_cast<uint8_t>(
        1 + ((2 * cf <= s0) ? (5 * cf > s0) : ((2 * cf + 3 * s0 - 1) / (2 * s0))));
  }
  do {
    uint32_t child = FMem.AllocContext();
    if (child == 0) return 0;
    uint8_t* cc = Ctx(child);
    SetNumStats(cc, 1);
    Symbol(OneState(cc)) = upSymbol;
    Freq(OneState(cc)) = upFreq;
    SetSuccessor(OneState(cc), upBranch + 1);
    SetSuffix(cc, context);
    SetSuccessor(chain[--chainLength], child);
    context = child;
  } while (chainLength != 0);
  return context;
}

void TPpmModel::UpdateModel() {
  unsigned fFreq = Freq(FFoundState);
  uint8_t fSymbol = Symbol(FFoundState);
  uint32_t fSuccessor = Successor(FFoundState);
  uint8_t* minContext = Ctx(FMinContext);

  if (fFreq < kMaxFreq / 4 && SuffixRef(minContext) != 0) {
    uint8_t* c = SuffixOf(minContext);
    if (NumStats(c) == 1) {
      uint8_t* s = OneState(c);
      if (Freq(s) < 32) ++Freq(s);
    } else {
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
      if (Freq(s) < kMaxFreq - 9) {
        Freq(s) = static_cast<uint8_t>(Freq(s) + 2);
        SetSummFreq(c, SummFreq(c) + 2);
      }
    }
  }

  if (FOrderFall == 0) {
    FMinContext = FMaxContext = CreateSuccessors(true);
    if (FMinContext == 0) return RestartModel();
    SetSuccessor(FFoundState, FMinContext);
    return;
  }
  if (!FMem.PutText(fSymbol)) return RestartModel();
  uint32_t successor = FMem.Text();
  if (fSuccessor != 0) {
    if (fSuccessor <= successor) {
      fSuccessor = CreateSuccessors(false);
      if (fSuccessor == 0) return RestartModel();
    }
    if (--FOrderFall == 0) {
      successor = fSuccessor;
      if (FMaxContext != FMinContext) FMem.UnputText();
    }
  } else {
    SetSuccessor(FFoundState, successor);
    fSuccessor = FMinContext;
  }
  if (!AddSymbolToContexts(successor, fFreq, fSymbol)) return RestartModel();
  FMaxContext = FMinContext = fSuccessor;
}

// Adds the found symbol to every context from the longest down to the one it was found in.
bool TPpmModel::AddSymbolToContexts(uint32_t successor, unsigned fFreq, uint8_t fSymbol) {
  uint8_t* minContext = Ctx(FMinContext);
  unsigned ns = NumStats(minContext);
  unsigned s0 = SummFreq(minContext) - ns - (fFreq - 1);
  for (uint32_t ref = FMaxContext; ref != FMinContext; ref = SuffixRef(Ctx(ref))) {
    uint8_t* c = Ctx(ref);
    unsigned ns1 = NumStats(c);
    if (ns1 != 1) {
      if ((ns1 & 1) == 0) {
        uint32_t stats = FMem.ExpandUnits(StatsRef(c), static_cast<int>(ns1 >> 1));
        if (stats == 0) return false;
        SetStats(c, stats);
      }
      unsigned sum = SummFreq(c);
      SetSummFreq(c, sum + (2 * ns1 < ns) + 2 * ((4 * ns1 <= ns) & (sum <= 8 * ns1)));
    } else {
      uint32_t stats = FMem.AllocUnits(0);
      if (stats == 0) return false;
      uint8_t* s = Ctx(stats);
      CopyState(s, OneState(c));
      SetStats(c, stats);
      Freq(s) = Freq(s) < kMaxFreq / 4 - 1 ? static_cast<uint8_t>(Freq(s) << 1) : kMaxFreq - 4;
      SetSummFreq(c, Freq(s) + FInitEsc + (ns > 3));
    }
    unsigned cf = 2 * fFreq * (SummFreq(c) + 6);
    unsigned sf = s0 + SummFreq(c);
    if (cf < 6 * sf) {
      cf = 1 + (cf > sf) + (cf >= 4 * sf);
      SetSummFreq(c, SummFreq(c) + 3);
    } else {
      cf = 4 + (cf >= 9 * sf) + (cf >= 12 * sf) + (cf >= 15 * sf);
      SetSummFreq(c, SummFreq(c) + cf);
    }
    uint8_t* s = StatsOf(c) + ns1 * kStateSize;
    SetSuccessor(s, successor);
    Symbol(s) = fSymbol;
    Freq(s) = static_cast<uint8_t>(cf);
    SetNumStats(c, ns1 + 1);
  }
  return true;
}

void TPpmModel::Rescale() {
  uint8_t* c = Ctx(FMinContext);
  uint8_t* stats = StatsOf(c);
  for (uint8_t* s = FFoundState; s != stats; s -= kStateSize) SwapStates(s, s - kStateSize);
  unsigned oldNumStats = NumStats(c);
  Freq(stats) = static_cast<uint8_t>(Freq(stats) + 4);
  SetSummFreq(c, SummFreq(c) + 4);
  int escFreq = static_cast<int>(SummFreq(c)) - Freq(stats);
  int adder = FOrderFall != 0;
  Freq(stats) = static_cast<uint8_t>((Freq(stats) + adder) >> 1);
  unsigned sumFreq = Freq(stats);
  uint8_t* s = stats;
  for (unsigned i = oldNumStats - 1; i > 0; --i) {
    s += kStateSize;
    escFreq -= Freq(s);
    Freq(s) = static_cast<uint8_t>((Freq(s) + adder) >> 1);
    sumFreq += Freq(s);
    if (Freq(s) > Freq(s - kStateSize)) {
      uint8_t moved[kStateSize];
      CopyState(moved, s);
      uint8_t* to = s;
      do {
        CopyState(to, to - kStateSize);
        to -= kStateSize;
      } while (to != stats && moved[1] > Freq(to - kStateSize));
      CopyState(to, moved);
    }
  }
  unsigned numStats = oldNumStats;
  if (Freq(s) == 0) {
    unsigned zeros = 0;
    do {
      ++zeros;
      s -= kStateSize;
    } while (Freq(s) == 0);
    escFreq += static_cast<int>(zeros);
    numStats -= zeros;
    SetNumStats(c, numStats);
    if (numStats == 1) {
      uint8_t only[kStateSize];
      CopyState(only, stats);
      do {
        only[1] = static_cast<uint8_t>(only[1] - (only[1] >> 1));
        escFreq >>= 1;
      } while (escFreq > 1);
      FMem.FreeUnits(StatsRef(c), static_cast<int>((oldNumStats + 1) >> 1));
      FFoundState = OneState(c);
      CopyState(FFoundState, only);
      return;
    }
  }
  escFreq -= escFreq >> 1;
  SetSummFreq(c, sumFreq + static_cast<unsigned>(escFreq));
  int n0 = static_cast<int>((oldNumStats + 1) >> 1), n1 = static_cast<int>((numStats + 1) >> 1);
  if (n0 != n1) SetStats(c, FMem.ShrinkUnits(StatsRef(c), n0, n1));
  FFoundState = StatsOf(c);
}

}  // namespace packages
