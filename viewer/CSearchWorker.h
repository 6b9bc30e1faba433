#pragma once
class CSearchWorker {};
