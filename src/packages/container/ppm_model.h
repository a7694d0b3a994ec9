#pragma once

#include <cstdint>

#include "packages/container/ppm_range_decoder.h"
#include "packages/container/ppm_range_encoder.h"
#include "packages/container/ppm_sub_allocator.h"

namespace packages {

// PPMd variant G: a PPM model of bounded order with SEE for binary and masked contexts. All of
// its state lives in one object, so separate objects may code on separate threads.
//
// In the model's memory a context is 12 bytes (symbol count 16, frequency sum 16, stats 32,
// suffix 32; a one-symbol context keeps its state over the sum and stats fields) and a state is
// 6 bytes (symbol, frequency, successor 32).
class TPpmModel {
 public:
  static constexpr int kEndMark = -1;
  static constexpr int kCorrupt = -2;

  // False when the memory cannot be allocated.
  bool Start(uint32_t memoryBytes, int maxOrder);

  // symbol is a byte or kEndMark.
  void EncodeSymbol(TPpmRangeEncoder& coder, int symbol);
  // A byte, kEndMark, or kCorrupt for data no encoder produces.
  int DecodeSymbol(TPpmRangeDecoder& coder);

 private:
  struct TSee {
    uint16_t Summ;
    uint8_t Shift, Count;
    unsigned Mean();
    void Update();
  };

  void RestartModel();
  uint8_t* Ctx(uint32_t ref) { return FMem.Ptr(ref); }
  uint8_t* StatsOf(const uint8_t* context);
  uint8_t* SuffixOf(const uint8_t* context);
  uint16_t& BinProbability();
  TSee* MakeEscFreq(const uint8_t* context, unsigned& escFreq);
  void MaskContext(const uint8_t* context);
  bool Masked(int symbol) const { return FMask[symbol] == FMaskGeneration; }
  void BeginSymbol();

  void FoundFirst(uint8_t* state);
  void FoundNext(uint8_t* state);
  void FoundMasked(uint8_t* state, TSee* see);
  void FoundBinary(uint8_t* state, uint16_t& probability);
  void EscapeBinary(uint8_t* state, uint16_t& probability);
  void NextContext();
  void UpdateModel();
  uint32_t CreateSuccessors(bool skip);
  bool AddSymbolToContexts(uint32_t successor, unsigned fFreq, uint8_t fSymbol);
  void Rescale();

  TPpmSubAllocator FMem;
  int FMaxOrder = 0;
  uint32_t FMinContext = 0, FMaxContext = 0;
  uint8_t* FFoundState = nullptr;
  int FOrderFall = 0, FRunLength = 0, FInitRL = 0, FNumMasked = 0;
  unsigned FInitEsc = 0, FPrevSuccess = 0, FHiBitsFlag = 0;
  uint32_t FMaskGeneration = 0;
  uint32_t FMask[256] = {};
  uint16_t FBinSumm[128][64] = {};
  TSee FSee[25][16] = {};
  TSee FDummySee = {};
  uint8_t FNS2Indx[256] = {}, FNS2BSIndx[256] = {}, FHB2Flag[256] = {};
};

}  // namespace packages
