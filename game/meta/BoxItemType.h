#pragma once
// Kinds of box items (carried by the items; no flow reads them).
enum class BoxItemType { AddSpeed = 0, Gun_chongfeng = 1, Gun_WeiDan = 2, Gun_Normal = 3, Shield = 4 };
