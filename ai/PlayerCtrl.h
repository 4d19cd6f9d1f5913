#pragma once
// Clan controllers. Declared with the virtual slots the world uses; each slot
// counts its calls until computer players are built.

#include <cstdint>
#include <string>

class CWorldAccess;
struct CClan;
class CAgentNode;
class CAiUnit;

class CPlayerCtrl {
 public:
  // Takes the access object, made for this controller alone.
  CPlayerCtrl(CWorldAccess* world, CClan* clan, int clanIndex);
  virtual ~CPlayerCtrl();  // slot 0: saves its state stream first
  CPlayerCtrl(const CPlayerCtrl&) = delete;
  CPlayerCtrl& operator=(const CPlayerCtrl&) = delete;

  virtual int ReadSection(void* file);          // slot 4
  virtual void Update();                        // slot 5
  virtual void AddUnit(CAiUnit* unit);          // slot 10: takes the record
  virtual void AttachObject(CAgentNode* node);  // slot 11

  int ClanIndex() const { return clanIndex_; }

  // Calls of the stubbed slots, by name.
  static int StubCalls(const std::string& name);
  static void ResetStubCalls();

 protected:
  static void Count(const char* name);
  CWorldAccess* world_;
  CClan* clan_;
  int clanIndex_;
};

class CComputerPlayer : public CPlayerCtrl {
 public:
  CComputerPlayer(CWorldAccess* world, CClan* clan, int clanIndex);
  ~CComputerPlayer() override;
  int ReadSection(void* file) override;
  void Update() override;
  void AddUnit(CAiUnit* unit) override;
  void AttachObject(CAgentNode* node) override;
};

// The computer-player record of a unit.
class CAiUnit {
 public:
  explicit CAiUnit(CAgentNode* mailbox) : mailbox_(mailbox) {}
  CAgentNode* Mailbox() const { return mailbox_; }

 private:
  CAgentNode* mailbox_;
};
