#pragma once
// A shared state factory, made on first use. The kinds build their own states; nothing asks
// the factory for one yet.
class FSMStateFactory {
public:
    static FSMStateFactory& Instance();

private:
    FSMStateFactory() = default;
};
