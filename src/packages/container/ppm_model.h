#pragma once

#include <cstdint>

#include "packages/container/ppm_range_decoder.h"
#include "packages/container/ppm_range_encoder.h"
#include "packages/container/ppm_sub_allocator.h"

namespace packages {

// PPMd variant G: a PPM model of bounded order with SEE for binary and masked contexts. All of
// its state lives in one object, so separate objects may code on separate threads.
//
// In the model's memory a context is 12 bytes (symbol count - 1 8, raw flag 8, frequency sum 16,
// stats 32, suffix 32; a one-symbol context keeps its state over the sum and stats fields) and
// a state is 6 bytes (symbol, frequency, successor 32). A raw context stands for text seen at
// the highest order that has no statistics yet: its one state holds the symbol that followed
// and the raw context after it, and it is built into a real context when the model reaches it.
class TPpmModel {
 public:
  static constexpr int kEndMark = -1;
  static constexpr int kCorrupt = -2;
  static constexpr int kMaxOrder = 16;

  // False when the memory cannot be allocated. maxOrder is 2 to kMaxOrder.
  bool Start(uint32_t memoryBytes, int maxOrder);

  // symbol is a byte or kEndMark.
  void EncodeSymbol(TPpmRangeEncoder& coder, int symbol);
  // A byte, kEndMark, or kCorrupt for data no encoder produces.
  int DecodeSymbol(TPpmRangeDecoder& coder);

 private:
  static constexpr int kEscape = -3;

  struct TSee {
    uint16_t Summ;
    uint8_t Shift, Count;
    unsigned Mean();
    void Update();
  };

  void RestartModel();
  void ResetMask();
  void BeginSymbol();
  uint8_t* Ctx(uint32_t ref) { return FMem.Ptr(ref); }
  uint8_t* StatsOf(const uint8_t* context);
  uint8_t* SuffixOf(const uint8_t* context);
  uint32_t NewContext(uint32_t suffix, uint8_t* parentState);
  uint8_t* FindState(uint8_t* context, uint8_t symbol);
  uint8_t InheritedFrequency(uint8_t* context, uint8_t symbol);
  uint16_t& BinProbability(uint8_t* context);
  TSee* MakeEscFreq(uint8_t* context, unsigned& escFreq);
  void MaskContext(const uint8_t* context);
  bool Masked(int symbol) const { return FMask[symbol] == FMaskGeneration; }

  bool EncodeFirst(TPpmRangeEncoder& coder, uint8_t* context, int symbol);
  bool EncodeBinary(TPpmRangeEncoder& coder, uint8_t* context, int symbol);
  bool EncodeMasked(TPpmRangeEncoder& coder, uint8_t* context, int symbol);
  int DecodeFirst(TPpmRangeDecoder& coder, uint8_t* context);
  int DecodeBinary(TPpmRangeDecoder& coder, uint8_t* context);
  int DecodeMasked(TPpmRangeDecoder& coder, uint8_t* context);
  bool EscapeToSuffix();

  void FoundFirst(uint8_t* context, uint8_t* state);
  void FoundNext(uint8_t* context, uint8_t* state);
  void FoundMasked(uint8_t* context, uint8_t* state, TSee* see);
  void FoundBinary(uint8_t* state, uint16_t& probability);
  void EscapeBinary(uint8_t* state, uint16_t& probability);
  void NextContext();
  void UpdateModel();
  uint8_t* UpdateSuffix(unsigned fFreq, uint8_t fSymbol);
  bool AddSymbolToContexts(uint32_t successor, unsigned fFreq, uint8_t fSymbol);
  bool CreateSuccessors(bool withFound, uint32_t context, uint8_t* suffixState);
  void Rescale(uint8_t* context);

  TPpmSubAllocator FMem;
  int FMaxOrder = 0;
  uint32_t FMinContext = 0, FMedContext = 0, FMaxContext = 0;
  uint8_t* FFoundState = nullptr;
  int FOrderFall = 0, FNumMasked = 0;
  unsigned FInitEsc = 0, FPrevSuccess = 0;
  uint32_t FMaskGeneration = 0;
  uint32_t FMask[256] = {};
  uint16_t FBinSumm[128][16] = {};
  TSee FSee[43][8] = {};
  TSee FDummySee = {};
};

}  // namespace packages
